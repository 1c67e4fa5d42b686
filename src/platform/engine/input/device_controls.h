#pragma once

#include "platform/engine/input/control_frame.h"

namespace engine {

// The keyboard, mouse and game controller side of the controls, read from the engine's Input.
// Each action is a named Input button (what the window feeds from keys and controller buttons),
// and for the actions the window has no key for, a key of its own:
//
//   Fire "Fire1"            Aim "Fire2"              Reload "Reload"      Jump "Jump"
//   Crouch "Crouch"         Prone "Prone" / B        Sprint "Sprint"
//   LeanLeft "Lean Left" / Z                         LeanRight "Lean Right" / X
//   Use "Use" / E           Grenade "Grenade"        Melee "Melee" / F
//   WeaponNext "Switch Weapon" / 2                   WeaponPrevious "Weapon Previous" / 1
//   CameraToggle "Switch View"
//
// Movement is "Horizontal" and "Vertical"; the turn is "Mouse X" and "Mouse Y", where mouse
// motion counts only while the right or middle button is held (the free cursor works the
// on-screen controls) and a controller's stick always counts; zoom is "Mouse Scroll Wheel".
class DeviceControls {
 public:
  // Fills `out` with this frame's device controls (everything else in it is overwritten).
  static void read(ControlFrame& out);
};

}  // namespace engine
