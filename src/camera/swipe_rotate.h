#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/input/input.h"
#include "platform/engine/math/quaternion.h"
#include "platform/engine/object_table.h"

namespace engine {
class GameObject;
}

namespace game {

// Spin axis in the object's own space, and spin sense; shared by the scene components that spin
// objects.
enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2 };
enum class Direction : std::int32_t { Clockwise = 0, AntiClockwise = 1 };

// Turns a display object (a gun on the armory's turntable): one finger swipes it about the world
// vertical, or it spins by itself at a steady rate about one of its own axes.
class SwipeRotate : public engine::Component {
 public:
  ENGINE_CLASS(SwipeRotate);

  // true: turn by swiping; false: spin by itself.
  bool Switch = false;
  // Degrees of turn per pixel of horizontal finger movement.
  float rotateSpeedModifier = 0.1f;
  Axis rotationAxis = Axis::X;
  Direction direction = Direction::AntiClockwise;
  // The object spins speed x 10 degrees a second.
  float speed = 0.5f;
  // While either is open a tap on the model is not logged.
  engine::Handle<engine::GameObject> PurchasePanel;
  engine::Handle<engine::GameObject> WarningPanel;

  engine::Touch touch;
  engine::Quaternion rotationY = engine::Quaternion::identity();

  void Update() override;

 private:
  void logTap();
};

}  // namespace game
