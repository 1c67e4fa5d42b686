/*
 * Turns its object either with a finger swipe or steadily about a chosen axis; Switch selects one,
 * so the two never mix in a frame. Each update first checks for a new tap on something in the
 * physics world and logs it, which does not affect the rotation. Only the first touch is read.
 */
#include "camera/swipe_rotate.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/camera.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/transform.h"
#include "platform/physics/physics_world.h"

namespace engine {

// Both codecs stand ahead of ENGINE_DESCRIBE because a template specialisation must be declared
// before its first use.
template <>
struct FieldCodec<game::Axis> : EnumCodec<game::Axis> {
  static constexpr EnumName<game::Axis> names[] = {
      {"X", game::Axis::X}, {"Y", game::Axis::Y}, {"Z", game::Axis::Z}};
};

template <>
struct FieldCodec<game::Direction> : EnumCodec<game::Direction> {
  static constexpr EnumName<game::Direction> names[] = {
      {"Clockwise", game::Direction::Clockwise}, {"AntiClockwise", game::Direction::AntiClockwise}};
};

}  // namespace engine

namespace game {

void SwipeRotate::Update() {
  logTap();
  engine::Transform& own = transform();
  if (Switch) {
    if (engine::Input::touchCount() > 0) {
      touch = engine::Input::getTouch(0);
      if (touch.phase == engine::TouchPhase::Moved) {
        rotationY = engine::Quaternion::AngleAxis(-touch.deltaPosition.x * rotateSpeedModifier,
                                                  engine::Vector3::up());
        // Multiplying on the left turns the object about the world's up axis, however it is
        // tilted.
        own.setRotation(rotationY * own.rotation());
      }
    }
    return;
  }
  engine::Vector3 axis = engine::Vector3::forward();
  if (rotationAxis == Axis::X) {
    axis = engine::Vector3::right();
  } else if (rotationAxis == Axis::Y) {
    axis = engine::Vector3::up();
  }
  // Negating the axis reverses the turn, so speed keeps its sign.
  if (direction == Direction::Clockwise) {
    axis = axis * -1.0f;
  }
  // Multiplying on the right turns about the object's own axis. A speed of 3 over a 0.02 s frame
  // gives an angle of 3 * 10 * 0.02 = 0.6.
  own.setLocalRotation(own.localRotation() *
                       engine::Quaternion::AngleAxis(speed * 10 * engine::Time::deltaTime(), axis));
}

void SwipeRotate::logTap() {
  if (engine::Input::touchCount() == 0 ||
      engine::Input::getTouch(0).phase != engine::TouchPhase::Began ||
      !engine::physics::PhysicsWorld::exists()) {
    return;
  }
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) {
    return;
  }
  const engine::Ray ray = camera->ScreenPointToRay(engine::Input::getTouch(0).position);
  if (!engine::physics::PhysicsWorld::current().raycast(ray.origin, ray.direction)) {
    return;
  }
  const engine::GameObject* purchase = PurchasePanel.get();
  const engine::GameObject* warning = WarningPanel.get();
  // An open panel suppresses the log line; an unlinked panel counts as closed.
  if ((purchase != nullptr && purchase->activeInHierarchy()) ||
      (warning != nullptr && warning->activeInHierarchy())) {
    return;
  }
  engine::Log::info("Locate");
}

ENGINE_DESCRIBE(SwipeRotate) {
  c.field(ENGINE_MEMBER(Switch))
      .field(ENGINE_MEMBER(rotateSpeedModifier))
      .field(ENGINE_MEMBER(rotationAxis))
      .field(ENGINE_MEMBER(direction))
      .field(ENGINE_MEMBER(speed))
      .field(ENGINE_MEMBER(PurchasePanel))
      .field(ENGINE_MEMBER(WarningPanel));
}

}  // namespace game
