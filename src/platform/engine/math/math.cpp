/*
 * Does the scalar, vector, colour, quaternion and matrix arithmetic of the engine. Angles come in
 * and go out in degrees and become radians only around the trigonometric calls. Zero-length
 * vectors, zero quaternions and singular matrices mostly lead to a fallback such as zero or the
 * identity instead of a division by zero. The parts build on each other: the angle helpers on
 * Repeat, the vector Slerp on the quaternion one, and the view matrix on TRS and inverse().
 */
#include <cmath>

#include "platform/engine/math/mathf.h"
#include "platform/engine/math/matrix.h"
#include "platform/engine/math/quaternion.h"
#include "platform/engine/math/vector.h"

namespace engine {

namespace Mathf {

// The range may run downwards: from 20 to 10, the value 12 gives -8 / -10 = 0.8. Equal ends would
// divide by zero and give 0 instead.
float InverseLerp(float a, float b, float value) {
  if (a == b) {
    return 0.0f;
  }
  return Clamp01((value - a) / (b - a));
}

float Repeat(float t, float length) {
  // floor rounds down for negative values too, so Repeat(-30, 360) is -30 + 360 = 330. The clamp
  // catches rounding that lands just outside, so the result can be `length` itself.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Folds a sawtooth of twice the length: for t = 5 and length 3, Repeat gives 5 and the result is 3
// - |5 - 3| = 1.
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

// The shorter way round, above -180 and up to 180: from 350 to 10 it is 20, from 10 to 350 it is
// 340 - 360 = -20, and an exact half turn is +180.
float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) {
    delta -= 360.0f;
  }
  return delta;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself makes the value arrive exactly, with no overshoot or rounding left
  // over.
  if (std::fabs(target - current) <= maxDelta) {
    return target;
  }
  return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  // Within reach the target comes back as given; otherwise the result can leave 0 to 360. From 350
  // towards 20 by 15, delta is 30 and the result is 365.
  if (-maxDelta < delta && delta < maxDelta) {
    return target;
  }
  return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // The cubic 3t^2 - 2t^3 has zero slope at both ends, so the motion starts and stops gently: t =
  // 0.25 becomes 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

// Follows the target like a critically damped spring. `velocity` is the state between calls: the
// caller must keep it and pass the same variable each time.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  // The floor keeps omega finite when the smoothing time is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  // Limits the speed by shortening the gap the spring sees: with maxSpeed 10 and smoothTime 0.5, a
  // gap of 20 counts as 5. The overshoot test below therefore needs the target as it was passed
  // in.
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never overshoot the target.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    // The output equals the target here, so the velocity becomes 0; the test on deltaTime avoids 0
    // / 0.
    velocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : 0.0f;
  }
  return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime, float maxSpeed) {
  // Moves the target to its nearest equivalent, so that going from 350 to 10 heads for 370 and not
  // back through 180.
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

bool Approximately(float a, float b) {
  // The margin grows with the values, about 0.001 at 1000, and has a small fixed floor so that
  // numbers close to zero can still match.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

}  // namespace Mathf

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
  return a + (b - a) * Mathf::Clamp01(t);
}

Vector3 Vector3::normalized() const {
  const float length = magnitude();
  // Very short vectors give exactly zero. AngleAxis(), LookRotation() and FromToRotation() rely on
  // that when they test the result for a zero length.
  if (length > 1e-5f) {
    return *this / length;
  }
  return zero();
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < 1e-15f) {
    return 0.0f;
  }
  // Rounding can push the quotient slightly past 1, where acos would return NaN.
  const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  const float angle = Angle(from, to);
  const Vector3 cross = Cross(from, to);
  // The axis only decides the sign; the size is the plain angle between the vectors, not an angle
  // measured around the axis. A cross product perpendicular to the axis counts as positive.
  return Dot(axis, cross) < 0.0f ? -angle : angle;
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  const Vector3 delta = target - current;
  const float distance = delta.magnitude();
  // The separate test for zero matters when maxDistanceDelta is negative, as the division below
  // would otherwise be 0 / 0.
  if (distance <= maxDistanceDelta || distance == 0.0f) {
    return target;
  }
  return current + delta / distance * maxDistanceDelta;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  const float sqr = onNormal.sqrMagnitude();
  if (sqr < Mathf::Epsilon) {
    return zero();
  }
  // Dividing by the squared length means that onNormal need not be a unit vector.
  return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  const float sqr = v.sqrMagnitude();
  // Comparing squares saves the square root for vectors that are already short enough.
  if (sqr > maxLength * maxLength) {
    return v / std::sqrt(sqr) * maxLength;
  }
  return v;
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Vector3::Max(Vector3 a, Vector3 b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// Turns the direction and blends the length separately: halfway between lengths 2 and 4 the result
// is 3 long and points halfway round.
Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = Mathf::Clamp01(t);
  const float lengthA = a.magnitude();
  const float lengthB = b.magnitude();
  // A vector of almost no length has no direction to turn from, so a straight blend is used.
  if (lengthA < 1e-6f || lengthB < 1e-6f) {
    return Lerp(a, b, t);
  }
  const Vector3 direction =
      Quaternion::SlerpUnclamped(Quaternion::identity(), Quaternion::FromToRotation(a, b), t) *
      (a / lengthA);
  return direction * Mathf::LerpUnclamped(lengthA, lengthB, t);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector3 originalTarget = target;
  // Limits the length of the gap and not each component, so the speed limit leaves the direction
  // unchanged.
  Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  target = current - change;
  const Vector3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * exp;
  Vector3 output = target + (change + temp) * exp;
  // A positive product means that the output lies beyond the target as seen from the start; it
  // then lands on the target and the velocity becomes zero.
  if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    velocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : zero();
  }
  return output;
}

Color Color::Lerp(Color a, Color b, float t) {
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

namespace {

// The rotation about one axis by a half angle, as (sine, cosine). Most rotations turn about one
// or two axes: a zero angle takes no trigonometry, and sin(+-0) is the angle itself.
struct HalfTurn {
  explicit HalfTurn(float half)
      : sine(half == 0.0f ? half : std::sin(half)), cosine(half == 0.0f ? 1.0f : std::cos(half)) {}
  float sine;
  float cosine;
};

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  const HalfTurn hx(xDeg * Mathf::Deg2Rad * 0.5f);
  const HalfTurn hy(yDeg * Mathf::Deg2Rad * 0.5f);
  const HalfTurn hz(zDeg * Mathf::Deg2Rad * 0.5f);
  if (hx.sine == 0.0f && hz.sine == 0.0f) {
    // A turn about up alone (a soldier's or the player's yaw): the products below with the two
    // identity turns, worked out; adding 0 gives their +0 where the sine is -0.
    return {0, hy.sine + 0.0f, 0, hy.cosine};
  }
  const Quaternion qx{hx.sine, 0, 0, hx.cosine};
  const Quaternion qy{0, hy.sine, 0, hy.cosine};
  const Quaternion qz{0, 0, hz.sine, hz.cosine};
  // Applied to a vector, this turns about Z first, then X, then Y. eulerAngles() undoes exactly
  // this order, so the two must change together.
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) {
    return identity();
  }
  // A quaternion holds the sine and cosine of half the angle: 90 degrees about Y gives (0, 0.7071,
  // 0, 0.7071).
  const float half = degrees * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// Builds three perpendicular axes with `forward` kept exactly and `up` only as a hint, then turns
// that matrix into a quaternion. A zero `forward` gives the identity.
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) {
    return identity();
  }
  Vector3 r = Vector3::Cross(up, f);
  if (r.sqrMagnitude() < 1e-12f) {
    // Forward is parallel to up: any right vector perpendicular to forward will do.
    r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::right(), f);
  }
  r = r.normalized();
  // Already of unit length, because f and r are perpendicular unit vectors.
  const Vector3 u = Vector3::Cross(f, r);
  // Rows of the rotation matrix with columns r, u, f.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by four times a component that is large enough, since w alone can be zero.
  // Looking along -Z with Y up, the diagonal is -1, 1, -1 and the trace -1, so the Y branch runs
  // with s = 4 and gives (0, 1, 0, 0), a half turn about Y.
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Normalize(q);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.normalized();
  const Vector3 b = to.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) {
    return identity();
  }
  const float d = Vector3::Dot(a, b);
  // For opposite directions the cross product vanishes and many axes would do. One perpendicular
  // to `a` is taken, by way of up when `a` lies along the right axis.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) {
      axis = Vector3::Cross(Vector3::up(), a);
    }
    return AngleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin and the last part is 1 + cos, which is the half-angle
  // quaternion up to scale. For a right angle about Z, (0, 0, 1, 1) normalizes to (0, 0, 0.7071,
  // 0.7071).
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

// Dividing by the squared length makes this correct for quaternions that are not of unit length as
// well.
Quaternion Quaternion::Inverse(Quaternion q) {
  const float n = Dot(q, q);
  if (n == 0.0f) {
    return identity();
  }
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(Quaternion q) {
  const float n = std::sqrt(Dot(q, q));
  if (n < Mathf::Epsilon) {
    return identity();
  }
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // q and -q are the same rotation, hence the absolute value; the upper bound keeps acos within
  // its domain.
  const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  // Differences below about 0.16 degrees count as 0, which also makes RotateTowards() snap to its
  // goal.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float cosine = Dot(a, b);
  // Negating one quaternion leaves its rotation as it is but makes the blend take the shorter way.
  if (cosine < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosine = -cosine;
  }
  // For nearly equal rotations sinTheta approaches zero and the division below would lose its
  // precision, so a normalized straight blend takes over.
  if (cosine > 0.9995f) {
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t});
  }
  const float theta = std::acos(cosine);
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Takes the same shorter way as Slerp() without trigonometry, but the turning speed varies a
// little along the way.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  if (Dot(a, b) < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  return Normalize(
      {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) {
    return to;
  }
  // With 90 degrees between them and a limit of 30, t is 1/3. The cap at 1 stops the turn at `to`,
  // and the early return above avoids dividing by a zero angle.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler(): q = qy * qx * qz. Written with half angles, |cos(X/2) +- sin(X/2)| and
  // the sum and difference of the Y and Z angles stay exact up to the poles at X = +-90, where
  // the usual asin/atan2 form loses up to a degree.
  const float k1 = std::hypot(w + x, y - z);
  const float k2 = std::hypot(w - x, y + z);
  // For X from -90 to 90 the difference is 2 sin(X/2) and the sum is 2 cos(X/2), so the arctangent
  // is X/2. At X = 0, k1 and k2 are equal and ex is 0.
  const float ex = 2.0f * std::atan2(k1 - k2, k1 + k2);
  // This is (Y + Z) / 2 and the next value (Y - Z) / 2, so their sum is Y and their difference Z.
  const float sum = std::atan2(y + z, w - x);
  const float difference = std::atan2(y - z, w + x);
  float ey, ez;
  if (k2 < 1e-6f) {
    // X = 90: only Y - Z is defined; put it all in Y.
    ey = 2.0f * difference;
    ez = 0.0f;
  } else if (k1 < 1e-6f) {
    // X = -90: only Y + Z is defined.
    ey = 2.0f * sum;
    ez = 0.0f;
  } else {
    ey = sum + difference;
    ez = sum - difference;
  }
  auto wrap = [](float radians) {
    const float degrees = Mathf::Repeat(radians * Mathf::Rad2Deg, 360.0f);
    // A tiny negative angle can round up to 360 in Repeat(), which is folded to 0 to keep the
    // result below 360.
    return degrees >= 360.0f ? 0.0f : degrees;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion r, Vector3 scale) {
  Matrix4x4 result;
  // The images of the three scaled axes become the first three columns and the position the last.
  // `m` is filled column by column, so each group of four below is a column and not a row.
  const Vector3 right = r * Vector3{scale.x, 0, 0};
  const Vector3 up = r * Vector3{0, scale.y, 0};
  const Vector3 forward = r * Vector3{0, 0, scale.z};
  result.m = {right.x,   right.y,   right.z,   0, up.x,       up.y,       up.z,       0,
              forward.x, forward.y, forward.z, 0, position.x, position.y, position.z, 1};
  return result;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
  const float f = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
  Matrix4x4 result;
  result.m.fill(0.0f);
  result.at(0, 0) = f / aspect;
  result.at(1, 1) = f;
  // Maps the visible depth to -1 through 1 after the division by w. With planes at 1 and 3 the two
  // entries are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
  result.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
  result.at(2, 3) = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
  // Makes w the distance ahead of the camera, which looks down -Z here; dividing by it makes far
  // things small.
  result.at(3, 2) = -1.0f;
  return result;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearPlane,
                           float farPlane) {
  // Counts on a new matrix being the identity, as View() does with its flip: only the entries that
  // differ are set, and w stays 1.
  Matrix4x4 result;
  result.at(0, 0) = 2.0f / (right - left);
  result.at(1, 1) = 2.0f / (top - bottom);
  result.at(2, 2) = -2.0f / (farPlane - nearPlane);
  result.at(0, 3) = -(right + left) / (right - left);
  result.at(1, 3) = -(top + bottom) / (top - bottom);
  result.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  return result;
}

Matrix4x4 Matrix4x4::View(Vector3 position, Quaternion rotation) {
  // The engine looks down +Z while OpenGL looks down -Z: flip Z after the inverse camera pose.
  Matrix4x4 flip;
  flip.at(2, 2) = -1.0f;
  return flip * TRS(position, rotation, Vector3::one()).inverse();
}

// In a product a * b, b acts on a point first and a second.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 result;
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) {
        sum += at(r, k) * o.at(k, c);
      }
      result.at(r, c) = sum;
    }
  }
  return result;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  const Vector3 v{at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                  at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                  at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
  // For moves, turns and scales w is 1 and the division changes nothing; it matters for
  // projections. A point with w = 0 comes back undivided.
  return w != 0.0f ? v / w : v;
}

// Leaves out the last column, so directions are turned and scaled but not shifted, and there is no
// division by w.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::inverse() const {
  // Cofactor expansion; a singular matrix gives the identity.
  const auto& a = m;
  // Receives the signed cofactors already transposed, so dividing by the determinant is all that
  // remains to be done.
  std::array<float, 16> inv{};
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Reuses four of the cofactors above, expanding along the first four stored entries.
  const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // The limit is absolute and not relative to the scale: a uniform scale of 1e-7 has a determinant
  // near 1e-21 and so counts as singular.
  if (std::fabs(det) < 1e-20f) {
    return identity();
  }
  Matrix4x4 result;
  for (std::size_t i = 0; i < 16; ++i) {
    result.m[i] = inv[i] / det;
  }
  return result;
}

}  // namespace engine
