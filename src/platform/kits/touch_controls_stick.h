#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/input/input.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"

namespace engine {

class RectTransform;

enum class TouchStickRole : std::uint8_t { Move, Look };

enum class TouchStickMode : std::uint8_t {
  // A virtual thumbstick: the finger's distance from the base, up to `radius`, is the
  // deflection.
  Joystick,
  // A look pad: the finger's slide each frame is the turn.
  Swipe,
};

// A virtual stick of the touch controls (under a TouchControls canvas). Its own rect is the zone
// a finger can start in. A floating joystick moves its base to where the finger lands; the knob
// follows the finger within the radius, and both return to rest when the finger lifts.
class TouchStick : public Component {
 public:
  ENGINE_CLASS(TouchStick);
  TouchStickRole role = TouchStickRole::Move;
  TouchStickMode mode = TouchStickMode::Joystick;
  // Full deflection, in canvas units from the base's centre.
  float radius = 80;
  // Deflections shorter than this fraction of the radius count as none.
  float deadZone = 0.12f;
  bool floating = true;
  // Look units per canvas unit of slide (the "Mouse X" axis counts 0.1 per mouse pixel).
  float swipeScale = 0.1f;
  // Look units per second at full deflection, for a joystick that looks.
  float lookRate = 30;
  // The base and knob images; the stick's own rect when no base is set.
  Handle<RectTransform> base;
  Handle<RectTransform> knob;

  void Awake() override;
  void OnDisable() override;

  bool hasFinger() const { return finger_ >= 0; }
  int finger() const { return finger_; }
  // The joystick deflection: length 0 to 1, zero while no finger holds it.
  Vector2 deflection() const { return deflection_; }
  // The slide gathered since the last call, in look units; then zero.
  Vector2 takeSwipe();

  // Driven by TouchControls.
  void fingerDown(const Touch& touch);
  void fingerMoved(const Touch& touch);
  void fingerUp();

 private:
  RectTransform* baseRect() const;
  void follow(Vector2 screenPoint);
  void placeKnob(Vector2 units);

  int finger_ = -1;
  Vector2 deflection_;
  Vector2 swipe_;
  Vector2 baseRest_;
  Vector2 center_;
};

}  // namespace engine
