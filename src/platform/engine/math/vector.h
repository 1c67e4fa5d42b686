/*
 * Plain float value types for points, directions and colours, with their arithmetic inline.
 * Operators take operands by value and return a new result, so chained expressions leave their
 * inputs alone; the compound assignments and Normalize write back to the vector they are called
 * on. Functions that need a square root are not constexpr, while the component-wise ones can be
 * used in constants.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // There is no check for zero: dividing by 0 gives infinities, or NaN for a component that is
  // itself 0.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  // The compound forms go through the binary operators, so a change to the arithmetic there
  // reaches both.
  constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  constexpr Vector2& operator*=(float s) { return *this = *this * s; }
  // Compares components exactly, with no tolerance: -0 equals 0, and a vector holding NaN is not
  // equal even to itself.
  constexpr bool operator==(const Vector2&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when only comparing lengths, but the limit must then be squared too: (3,
  // 4) gives 25, to be held against 5 * 5.
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  // Multiplies component by component, unlike Dot, which sums the products: (2, 3) and (4, 5) give
  // (8, 15).
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t);
};

// A member operator needs the vector on the left; this free one lets the scalar come first.
constexpr Vector2 operator*(float s, Vector2 v) {
  return v * s;
}

// The named directions fix the axes: +X is right, +Y is up and +Z is forward.
struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  constexpr Vector3& operator*=(float s) { return *this = *this * s; }
  constexpr Vector3& operator/=(float s) { return *this = *this / s; }
  constexpr bool operator==(const Vector3&) const = default;

  // The squares are summed before the root, so components around 1e20 overflow to infinity
  // although the length itself would fit a float.
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  // Unit vector in the same direction; the zero vector for a vector too short to normalise.
  Vector3 normalized() const;
  // Works in place, so a vector too short to normalise ends up zero and its old value is lost.
  void Normalize() { *this = normalized(); }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Argument order matters, since swapping a and b flips the sign. Cross(right, up) works out as
  // (0, 0, 1), which is forward.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  // Unsigned angle in degrees, 0 to 180; 0 when either vector is zero.
  static float Angle(Vector3 from, Vector3 to);
  // Signed angle in degrees around `axis`.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  static Vector3 Lerp(Vector3 a, Vector3 b, float t);
  // Values of t outside [0, 1] run past the ends: from x = 2 to x = 6, t = 1.5 gives 8.
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  static Vector3 Min(Vector3 a, Vector3 b);
  static Vector3 Max(Vector3 a, Vector3 b);
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  // Critically damped spring towards `target`; `velocity` carries state between calls.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed = INFINITY);
};

constexpr Vector3 operator*(float s, Vector3 v) {
  return v * s;
}

// An aggregate without constructors: Vector4{1, 2} leaves z and w at 0.
struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vector4&) const = default;
};

// Alpha starts at 1, so a default Color equals black() and is opaque; clear() has the same r, g
// and b but alpha 0. Components are stored as given, with no clamping to [0, 1].
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
  static Color Lerp(Color a, Color b, float t);
};

}  // namespace engine
