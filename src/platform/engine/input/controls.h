#pragma once

#include "platform/engine/input/control_frame.h"

namespace engine {

// On-screen controls drawn by a kit above the engine, which merge their fingers with the devices.
class ControlOverlay {
 public:
  // This frame's controls, every device together.
  virtual const ControlFrame& frame() = 0;
  // Lets go of a latched on-screen button of the action.
  virtual void releaseLatch(ControlAction action) = 0;

 protected:
  ~ControlOverlay() = default;
};

// The player's controls for code that must not know where they come from: the overlay in use, or
// without one the keyboard, mouse and game controller alone.
class Controls {
 public:
  // The overlay in use, or null. The kit that draws overlays installs its lookup when one is
  // first enabled.
  using OverlayLookup = ControlOverlay* (*)();
  static void setOverlayLookup(OverlayLookup lookup);

  static const ControlFrame& current();
  // The devices' controls this frame, read once a frame and kept by the running engine.
  static const ControlFrame& devices();
  // Does nothing without an overlay.
  static void releaseLatch(ControlAction action);
};

}  // namespace engine
