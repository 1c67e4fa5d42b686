/*
 * Moves all root objects of the scene together so that the object carrying this component returns
 * above the origin once LateUpdate finds it beyond the threshold.
 */
#include "platform/shooter/origin_shifter.h"

#include <memory>

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_file/field_codec.h"

namespace engine::shooter {

void OriginShifter::recenter() {
  Scene* scene = gameObject().scene();
  if (scene == nullptr) {
    return;
  }
  // Copied before the loop, because moving the roots moves this object too. From (2100, 5, 0) the
  // player ends at (0, 5, 0).
  Vector3 shift = transform().position();
  shift.y = 0;
  for (const std::unique_ptr<GameObject>& root : scene->roots()) {
    Transform& moved = root->transform();
    moved.setPosition(moved.position() - shift);
  }
  lastRecenterTime = Time::time();
}

void OriginShifter::LateUpdate() {
  const Vector3 at = transform().position();
  if (at.x * at.x + at.z * at.z > threshold * threshold) {
    recenter();
  }
}

ENGINE_DESCRIBE(OriginShifter) {
  c.field(ENGINE_MEMBER(threshold)).operation(ENGINE_MEMBER(recenter));
}

}  // namespace engine::shooter
