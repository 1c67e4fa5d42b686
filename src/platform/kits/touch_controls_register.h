#pragma once

namespace engine {

// Declares the touch-control kit's classes and their scene-file fields: TouchControls
// (zoomPerUnit), TouchButton (action: "Fire", "Aim", ..., "CameraToggle"; latching, dragLooks,
// dragZooms, heldTint) and TouchStick (role "Move" or "Look", mode "Joystick" or "Swipe",
// radius, deadZone, floating, swipeScale, lookRate, base, knob).
void registerTouchControlComponents();

}  // namespace engine
