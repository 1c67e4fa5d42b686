#pragma once

#include <array>

#include "platform/engine/math/quaternion.h"
#include "platform/engine/math/vector.h"

namespace engine {

// Column-major 4x4 matrix, m[column * 4 + row], as OpenGL takes it.
struct Matrix4x4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane,
                         float farPlane);
  // View matrix of a camera at `position` with `rotation` (looking down its +Z).
  static Matrix4x4 View(Vector3 position, Quaternion rotation);

  float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
  float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4x4 inverse() const;
};

}  // namespace engine
