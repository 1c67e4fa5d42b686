/*
 * Multiplies a small turn onto the right of the local rotation each frame, so the axis is the
 * object's own; at 720 degrees a second, a frame of 0.02 seconds turns it 14.4 degrees.
 */
#include "campaign/wheel_spinner.h"

#include "platform/engine/engine.h"
#include "platform/engine/math/quaternion.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/transform.h"

namespace game {

ENGINE_DESCRIBE(WheelSpinner) {
  c.field(ENGINE_MEMBER(axis)).field(ENGINE_MEMBER(degreesPerSecond));
}

void WheelSpinner::Update() {
  engine::Transform& t = transform();
  t.setLocalRotation(t.localRotation() * engine::Quaternion::AngleAxis(
                                             degreesPerSecond * engine::Time::deltaTime(), axis));
}

}  // namespace game
