#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/input/control_frame.h"
#include "platform/engine/input/controls.h"
#include "platform/engine/input/input.h"
#include "platform/engine/object_table.h"

namespace engine {

class TouchButton;
class TouchStick;

// The touch-control kit: on-screen sticks and buttons (TouchStick and TouchButton objects below
// this one, on its canvas) that fingers drive, merged with the keyboard, mouse and game
// controller (DeviceControls). A finger belongs to the control it went down on, as the UI sees
// it: a panel or button drawn over a control takes the finger instead. The last enabled instance
// is the one in use; without one, the controls come from the devices alone.
//
// The controls of a frame are worked out once, on the first read, so every reader of a frame
// sees the same presses.
class TouchControls : public Component, public ControlOverlay {
 public:
  ENGINE_CLASS(TouchControls);
  // Zoom per canvas unit of vertical slide of a finger holding a dragZooms button.
  float zoomPerUnit = 0.01f;

  // This frame's controls.
  static const ControlFrame& current();
  // The zoom axis "Mouse Scroll Wheel" this frame: positive zooms in.
  static float scrollWheel() { return current().zoom; }
  // The instance in use, or null.
  static TouchControls* active();

  // This instance's controls this frame.
  const ControlFrame& frame() override;
  // Lets go of a latched button of the action.
  void releaseLatch(ControlAction action) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  struct FingerOwner {
    int finger = -1;
    Handle<TouchButton> button;
    Handle<TouchStick> stick;
    bool seen = false;
  };

  void sync();
  void fingerBegan(const Touch& touch);
  FingerOwner* ownerOf(int finger);
  void release(FingerOwner& owner);
  void releaseAll();
  void merge();

  std::vector<Handle<TouchButton>> buttons_;
  std::vector<Handle<TouchStick>> sticks_;
  std::array<FingerOwner, InputFeed::kMaxFingers> owners_{};
  std::array<bool, kControlActionCount> touchHeldBefore_{};
  // Slides of fingers that hold buttons, gathered during the touch pass.
  Vector2 buttonLook_;
  float buttonZoom_ = 0;
  ControlFrame frame_;
  std::int64_t syncedFrame_ = -1;

  static inline Handle<TouchControls> active_;
};

}  // namespace engine
