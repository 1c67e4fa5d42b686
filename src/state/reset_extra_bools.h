#pragma once

#include "platform/engine/component.h"

namespace game {

// Zeroes the level counters each time it is enabled, as a mission begins.
class resetExtraBools : public engine::Component {
 public:
  void OnEnable() override;
};

}  // namespace game
