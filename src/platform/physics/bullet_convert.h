#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/engine/math/quaternion.h"
#include "platform/engine/math/vector.h"

// Bullet and the engine share one convention for vectors and quaternions (x, y, z, w): the
// values carry over unchanged.
namespace engine::physics {

inline btVector3 toBt(Vector3 v) {
  return {v.x, v.y, v.z};
}
inline Vector3 fromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quaternion fromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

}  // namespace engine::physics
