#pragma once

#include "platform/engine/math/quaternion.h"
#include "platform/engine/math/vector.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::shooter {

// Puts the player at `position` facing `rotation` in one step: `moved` (the player's object, or
// the root object it was built under) takes the position and the rotation, then the player's
// body, view and camera take the facing (PlayerAvatar::face), so nothing turns the player back
// on the next frame. The player is the PlayerAvatar on `moved` or below it, else the active one.
void placePlayer(GameObject& moved, Vector3 position, Quaternion rotation);
// The same at a spot's position and rotation.
void placePlayer(GameObject& moved, const Transform& spot);

}  // namespace engine::shooter
