#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/input/control_frame.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"

namespace engine::shooter {

class PlayerAvatar;

// The player's controls as named actions (ControlAction: fire, aim, reload, jump, crouch, prone,
// sprint, lean left and right, use, grenade, melee, weapon next and previous, camera toggle), the
// move and look axes and the zoom axis: the frame of the on-screen controls in use, merged with
// keyboard, mouse and game controller, or of the devices alone. Everything reads as released and
// centred while input is switched off or the player on the same object is paused or dead.
class InputBindings : public Component {
 public:
  ENGINE_CLASS(InputBindings);
  bool inputEnabled = true;

  // This frame's controls.
  const ControlFrame& controls();
  bool held(ControlAction action) { return controls().isHeld(action); }
  // Went down, or came up, this frame.
  bool pressed(ControlAction action) { return controls().wasPressed(action); }
  bool released(ControlAction action) { return controls().wasReleased(action); }
  // Strafe (x) and forward (y), -1 to 1.
  Vector2 moveAxes() { return controls().move; }
  float moveX() { return controls().move.x; }
  float moveY() { return controls().move.y; }
  // This frame's turn in "Mouse X" / "Mouse Y" units, y up.
  Vector2 lookAxes() { return controls().look; }
  // "Mouse Scroll Wheel": positive zooms in.
  float zoomAxis() { return controls().zoom; }

  bool cameraTogglePressed() { return pressed(ControlAction::CameraToggle); }
  bool cameraToggleHeld() { return held(ControlAction::CameraToggle); }
  bool fireHeld() { return held(ControlAction::Fire); }
  bool grenadeHeld() { return held(ControlAction::Grenade); }
  bool meleePressed() { return pressed(ControlAction::Melee); }

  // Lets go of a latched on-screen button of the action (aim after a weapon switch, say).
  void releaseLatch(ControlAction action);

  void Start() override;

 private:
  Handle<PlayerAvatar> avatar_;
};

}  // namespace engine::shooter
