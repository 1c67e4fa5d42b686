#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"

namespace game {

// The first-run initialiser: writes the starting values once per installation.
class OnceGameOn : public engine::Component {
 public:
  ENGINE_CLASS(OnceGameOn);
  void Start() override;
  // Wipes the whole store; the next start writes the first-run values again.
  void ClearPrefs();
};

}  // namespace game
