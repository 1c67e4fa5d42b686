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
  const Vector3 forward = rotation * Vector3::forward();
  const float yaw = std::atan2(forward.x, forward.z) * Mathf::Rad2Deg;
  const float pitch = std::asin(Mathf::Clamp(forward.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  avatar->face(yaw, pitch);
}

void placePlayer(GameObject& moved, const Transform& spot) {
  placePlayer(moved, spot.position(), spot.rotation());
}

}  // namespace engine::shooter
