#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/input/input.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/button.h"

namespace game {

// A key or controller button that presses an on-screen button, so that the HUD's aids answer the
// keyboard and the controller as they answer a finger (H and V, the D-pad's left and right).
// Ignored while the game is paused or the player is dead, when a finger could not reach them.
class ButtonShortcut : public engine::Component {
 public:
  ENGINE_CLASS(ButtonShortcut);
  // The input button's name, as the window feeds it ("Health Kit").
  std::string input;
  // Empty: the Button on this object.
  engine::Handle<engine::Button> button;

  void Awake() override;
  void Update() override;

 private:
  engine::InputButton id_{};
};

}  // namespace game
