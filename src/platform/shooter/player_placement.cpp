#include "platform/shooter/player_placement.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/transform.h"
#include "platform/shooter/player_avatar.h"

namespace engine::shooter {

void placePlayer(GameObject& moved, Vector3 position, Quaternion rotation) {
  moved.transform().setPositionAndRotation(position, rotation);
  PlayerAvatar* avatar = moved.getComponentInChildren<PlayerAvatar>(true);
  if (avatar == nullptr) {
    avatar = PlayerAvatar::active();
  }
  if (avatar == nullptr) {
    return;
  }
  // The body walks inside the root it belongs to: back over the root's origin, at its own
  // height, or it would land wherever it had walked to, carried round with the new rotation.
  Transform& body = avatar->transform();
  if (&body != &moved.transform() && body.isChildOf(moved.transform())) {
    body.setLocalPosition({0, body.localPosition().y, 0});
  }
  const Vector3 forward = rotation * Vector3::forward();
  const float yaw = std::atan2(forward.x, forward.z) * Mathf::Rad2Deg;
  const float pitch = std::asin(Mathf::Clamp(forward.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  avatar->face(yaw, pitch);
}

void placePlayer(GameObject& moved, const Transform& spot) {
  placePlayer(moved, spot.position(), spot.rotation());
}

}  // namespace engine::shooter
