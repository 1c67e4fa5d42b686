/*
 * Scalar helpers for floats and angles, with the small ones inline. The interpolation here is a
 * clamp feeding a straight line: Lerp limits t through Clamp01, while LerpUnclamped uses it as
 * given. Nothing here keeps state; SmoothDamp and SmoothDampAngle take their velocity by reference
 * from the caller.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::Mathf {

inline constexpr float PI = std::numbers::pi_v<float>;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// Smallest normal float, not the rounding step near 1: 1.0f + Epsilon is still 1.0f.
inline constexpr float Epsilon = 1.17549435e-38f;

// Needs lo <= hi. NaN fails both comparisons and comes back unchanged.
inline constexpr float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
inline constexpr int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
inline constexpr float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
// t is clamped to [0, 1].
inline constexpr float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
// Extrapolates outside [0, 1]: a = 10, b = 20, t = 1.5 gives 25.
inline constexpr float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
float InverseLerp(float a, float b, float value);
float Repeat(float t, float length);
float PingPong(float t, float length);
// Shortest difference between two angles in degrees, in [-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothStep(float from, float to, float t);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime, float maxSpeed = INFINITY);
bool Approximately(float a, float b);
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) {
  return v >= 0.0f ? 1.0f : -1.0f;
}
// Halves round away from zero: 2.5 gives 3, -2.5 gives -3.
inline int RoundToInt(float v) {
  return static_cast<int>(std::lround(v));
}
inline int FloorToInt(float v) {
  return static_cast<int>(std::floor(v));
}
inline int CeilToInt(float v) {
  return static_cast<int>(std::ceil(v));
}

}  // namespace engine::Mathf
