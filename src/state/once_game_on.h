#pragma once

#include "platform/engine/component.h"

namespace game {

// The first-run initialiser: writes the starting values once per installation.
class OnceGameOn : public engine::Component {
 public:
  void Start() override;
  // Wipes the whole store; the next start writes the first-run values again.
  void ClearPrefs();
};

}  // namespace game
