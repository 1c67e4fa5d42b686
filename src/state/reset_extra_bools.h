#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"

namespace game {

// Zeroes the level counters each time it is enabled, as a mission begins.
class resetExtraBools : public engine::Component {
 public:
  ENGINE_CLASS(resetExtraBools);
  void OnEnable() override;
};

}  // namespace game
