#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/input/control_frame.h"
#include "platform/engine/input/input.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"

namespace engine {

class Image;

// An on-screen button of the touch controls (under a TouchControls canvas): a finger that goes
// down on it holds its action until it lifts. A latching button stays held after the finger lifts
// and lets go at the next press (aim, sprint). Its image lightens while the action is held, from
// a finger or from the keyboard or controller.
class TouchButton : public Component {
 public:
  ENGINE_CLASS(TouchButton);
  ControlAction action = ControlAction::Fire;
  bool latching = false;
  // The holding finger also turns the view as it slides (fire and aim while looking).
  bool dragLooks = false;
  // The holding finger's vertical slide zooms (up zooms in); for the camera-toggle button.
  bool dragZooms = false;
  // How far the image goes towards white while held, 0 to 1.
  float heldTint = 0.35f;

  void Awake() override;
  void OnDisable() override;

  // Held by a finger or latched.
  bool touchHeld() const { return latching ? latched_ : finger_ >= 0; }
  bool hasFinger() const { return finger_ >= 0; }
  int finger() const { return finger_; }

  // Driven by TouchControls.
  void fingerDown(const Touch& touch);
  // Movement of the holding finger since the last frame, in canvas units.
  Vector2 fingerMoved(const Touch& touch);
  void fingerUp();
  void releaseLatch() { latched_ = false; }
  // Shows the held look (a finger, a latch or a device holds the action).
  void showHeld(bool held);

 private:
  float unitsPerPixel() const;

  Handle<Image> image_;
  Color baseColor_;
  int finger_ = -1;
  bool latched_ = false;
  bool shownHeld_ = false;
};

}  // namespace engine
