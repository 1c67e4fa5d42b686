/*
 * Checks the engine's quaternion, vector, scalar and matrix functions against known results and
 * properties. Vectors are compared by distance with near() and rotations by the angle between them
 * with rotationError(), since two quaternions can differ in sign and still mean the same turn.
 * Exact comparison is kept for results that must come out bit for bit, such as the fallbacks for
 * zero or singular input. Angles are in degrees.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/engine/math/mathf.h"
#include "platform/engine/math/matrix.h"
#include "platform/engine/math/quaternion.h"
#include "platform/engine/math/vector.h"

namespace engine {
namespace {

constexpr float kTolerance = 1e-4f;

::testing::AssertionResult near(Vector3 actual, Vector3 expected, float tolerance = kTolerance) {
  if (Vector3::Distance(actual, expected) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
         << ", " << expected.y << ", " << expected.z << ")";
}

// Angle between two rotations in degrees, exact down to tiny angles (q and -q are the same).
float rotationError(Quaternion a, Quaternion b) {
  const Quaternion d = Quaternion::Inverse(a) * b;
  // For a turn by angle t this length is sin(t/2) and |w| is cos(t/2), so atan2 gives half the
  // angle. A quarter turn has 0.7071 for both, which gives 45 and, doubled, 90 degrees. Taking the
  // arc cosine of w instead would lose tiny angles, as w is then almost 1.
  const float vector = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return 2.0f * std::atan2(vector, std::fabs(d.w)) * Mathf::Rad2Deg;
}

struct EulerCase {
  Vector3 euler;
  Vector3 input;
  Vector3 output;
};

TEST(QuaternionTest, EulerTurnsZThenXThenYInALeftHandedYUpFrame) {
  // The cases that combine two angles tell the orders apart. With {90, 0, 90}, Z first takes up to
  // left, and the X turn leaves left alone; X first would take up to forward, which Z would then
  // leave alone.
  const EulerCase cases[] = {
      {{0, 90, 0}, Vector3::forward(), Vector3::right()},
      {{0, 90, 0}, Vector3::right(), Vector3::back()},
      {{0, -90, 0}, Vector3::forward(), Vector3::left()},
      {{0, 180, 0}, Vector3::forward(), Vector3::back()},
      {{90, 0, 0}, Vector3::forward(), Vector3::down()},
      {{90, 0, 0}, Vector3::up(), Vector3::forward()},
      {{0, 0, 90}, Vector3::right(), Vector3::up()},
      {{0, 0, 90}, Vector3::up(), Vector3::left()},
      // Order: Z first, then X, then Y.
      {{90, 0, 90}, Vector3::up(), Vector3::left()},
      {{0, 90, 90}, Vector3::up(), Vector3::forward()},
      {{90, 90, 0}, Vector3::up(), Vector3::right()},
      {{45, 0, 0}, Vector3::forward(), Vector3{0, -std::sqrt(0.5f), std::sqrt(0.5f)}},
      {{0, 360, 0}, Vector3::forward(), Vector3::forward()},
  };
  for (const EulerCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.euler.x << ", " << c.euler.y << ", " << c.euler.z);
    EXPECT_TRUE(near(Quaternion::Euler(c.euler) * c.input, c.output));
  }
}

// Euler() takes short cuts for zero angles; they must give the very bits of the turns composed
// in full, signs of zeros included.
TEST(QuaternionTest, EulerShortCutsGiveTheBitsOfTheComposedTurns) {
  auto turn = [](float degrees, int axis) {
    // The exact form of this expression matters: grouping the factors differently could round
    // differently and change the last bit.
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    Quaternion q{0, 0, 0, std::cos(half)};
    (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = std::sin(half);
    return q;
  };
  // Compares bit patterns because == treats 0 and -0 as equal.
  auto bits = [](Quaternion q) {
    return std::array{std::bit_cast<std::uint32_t>(q.x), std::bit_cast<std::uint32_t>(q.y),
                      std::bit_cast<std::uint32_t>(q.z), std::bit_cast<std::uint32_t>(q.w)};
  };
  // The values include zeros of both signs and 1e-30, whose half angle has a cosine that rounds to
  // 1 but a sine that is not zero, so it must not be taken for a zero angle.
  for (float x : {0.0f, -0.0f, 30.0f}) {
    for (float y :
         {0.0f, -0.0f, 1e-30f, -1e-30f, 90.0f, -90.0f, 180.0f, 359.9f, 720.0f, -4000.5f}) {
      for (float z : {0.0f, -0.0f, -45.0f}) {
        // The rightmost factor acts first, so this product turns about Z, then X, then Y.
        EXPECT_EQ(bits(Quaternion::Euler(x, y, z)), bits(turn(y, 1) * turn(x, 0) * turn(z, 2)))
            << x << " " << y << " " << z;
      }
    }
  }
}

TEST(QuaternionTest, EulerAnglesReadBackTheAnglesInZeroTo360) {
  // All the X angles lie within 90 degrees of level (300 counts as -60, 280 as -80). Beyond that,
  // the same rotation has another set of angles with a smaller X, and the input could not be
  // expected back.
  const Vector3 cases[] = {{0, 0, 0},      {10, 20, 30},    {350, 10, 0}, {0, 270, 0},
                           {45, 135, 225}, {300, 200, 100}, {80, 359, 1}, {280, 0, 90}};
  for (const Vector3& euler : cases) {
    SCOPED_TRACE(::testing::Message() << euler.x << ", " << euler.y << ", " << euler.z);
    // This compares the plain numbers, so 359.999 does not pass for 0.
    EXPECT_TRUE(near(Quaternion::Euler(euler).eulerAngles(), euler, 2e-3f));
  }
  // Negative and large inputs come back wrapped.
  EXPECT_TRUE(near(Quaternion::Euler(-10, -20, 400).eulerAngles(), {350, 340, 40}, 2e-3f));
}

TEST(QuaternionTest, EulerAnglesRoundTripAtAndNearTheGimbalPoles) {
  // Near X = +-90 the angles are not unique, but the rotation they give back must be the same.
  const float pitches[] = {88.0f, 89.0f, 89.3f,  89.6f,  89.9f,  89.99f, 90.0f,
                           90.4f, 91.0f, 269.5f, 270.0f, 270.7f, -89.5f};
  for (float pitch : pitches) {
    for (float yaw : {0.0f, 40.0f, 200.0f}) {
      for (float roll : {0.0f, 30.0f, 300.0f}) {
        SCOPED_TRACE(::testing::Message() << pitch << ", " << yaw << ", " << roll);
        const Quaternion q = Quaternion::Euler(pitch, yaw, roll);
        // Converts to angles and back and compares the rotations, which must agree within 0.05
        // degrees even where yaw and roll can be traded for each other.
        EXPECT_LT(rotationError(q, Quaternion::Euler(q.eulerAngles())), 0.05f);
      }
    }
  }
}

TEST(QuaternionTest, SlerpEndsMidpointAndClamp) {
  const Quaternion a = Quaternion::Euler(0, 10, 0);
  const Quaternion b = Quaternion::Euler(0, 110, 0);
  EXPECT_LT(rotationError(Quaternion::Slerp(a, b, 0.0f), a), 1e-3f);
  EXPECT_LT(rotationError(Quaternion::Slerp(a, b, 1.0f), b), 1e-3f);
  EXPECT_LT(rotationError(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 60, 0)), 1e-3f);
  // The two are 100 degrees apart, so a quarter of the way is 10 + 25 = 35.
  EXPECT_LT(rotationError(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 35, 0)), 1e-3f);
  EXPECT_LT(rotationError(Quaternion::Slerp(a, b, -1.0f), a), 1e-3f);
  EXPECT_LT(rotationError(Quaternion::Slerp(a, b, 2.0f), b), 1e-3f);
  // Without the clamp, t = 2 goes twice the distance: 10 + 200 = 210.
  EXPECT_LT(rotationError(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 210, 0)),
            1e-3f);
  // The short way round, even when the two are stored in opposite hemispheres.
  const Quaternion c = Quaternion::Euler(0, 350, 0);
  const Quaternion flipped{-c.x, -c.y, -c.z, -c.w};
  // 350 and 10 are 20 degrees apart across zero, so halfway is 0; the long way round would give
  // 180.
  EXPECT_LT(rotationError(Quaternion::Slerp(a, flipped, 0.5f), Quaternion::Euler(0, 0, 0)), 1e-3f);
  // Nearly equal rotations.
  const Quaternion d = Quaternion::Euler(0, 10.01f, 0);
  EXPECT_LT(rotationError(Quaternion::Slerp(a, d, 0.5f), Quaternion::Euler(0, 10.005f, 0)), 1e-3f);
}

TEST(QuaternionTest, LookRotationAimsForwardAndKeepsUp) {
  const Vector3 directions[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {3, 4, 5}, {-1, -2, 0.5f}};
  for (const Vector3& direction : directions) {
    SCOPED_TRACE(::testing::Message() << direction.x << ", " << direction.y << ", " << direction.z);
    const Quaternion q = Quaternion::LookRotation(direction);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    EXPECT_TRUE(near(q * Vector3::forward(), direction.normalized()));
    // A level right axis means no roll, and the check on up below rules out the upside-down
    // solution, which also has a level right axis. The directions need not have unit length.
    EXPECT_NEAR((q * Vector3::right()).y, 0.0f, kTolerance);
    EXPECT_GT((q * Vector3::up()).y, 0.0f);
  }
  EXPECT_TRUE(near(Quaternion::LookRotation({1, 0, 0}, {0, 0, 1}) * Vector3::up(), {0, 0, 1}));
  // A zero vector gives no direction to aim at, and the result is exactly the identity.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(QuaternionTest, LookRotationAlongUpStillAimsForward) {
  for (const Vector3& direction : {Vector3::up(), Vector3::down(), Vector3{0, 5, 0}}) {
    // With up parallel to the direction, their cross product is zero and cannot supply the right
    // axis. The test asks only for a unit rotation that aims correctly and keeps its axes square;
    // the roll about the direction is left open.
    const Quaternion q = Quaternion::LookRotation(direction, Vector3::up());
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    EXPECT_TRUE(near(q * Vector3::forward(), direction.normalized()));
    EXPECT_NEAR(Vector3::Dot(q * Vector3::up(), q * Vector3::forward()), 0.0f, kTolerance);
  }
}

TEST(QuaternionTest, AngleAxisInverseAndFromTo) {
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(10, 0, 0), Quaternion::Euler(70, 0, 0)), 60.0f,
              1e-3f);
  const Quaternion q = Quaternion::Euler(20, 30, 40);
  // q and -q are the same rotation, so the angle between them is 0 and not 360.
  EXPECT_NEAR(Quaternion::Angle(q, Quaternion{-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-3f);
  // The axis has length 2: it need not be normalized by the caller.
  EXPECT_LT(rotationError(Quaternion::AngleAxis(90, {0, 2, 0}), Quaternion::Euler(0, 90, 0)),
            1e-3f);
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());
  EXPECT_TRUE(near(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3}));
  EXPECT_TRUE(near(Quaternion::FromToRotation({1, 0, 0}, {0, 3, 0}) * Vector3{1, 0, 0}, {0, 1, 0}));
  // Between opposite vectors any perpendicular axis serves for the half turn, so only the turned
  // vector is checked and not the rotation itself.
  EXPECT_TRUE(
      near(Quaternion::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3{1, 0, 0}, {-1, 0, 0}));
  const Quaternion turned =
      Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 30.0f);
  // The limit of 30 degrees stops the turn a third of the way to 90.
  EXPECT_LT(rotationError(turned, Quaternion::Euler(0, 30, 0)), 1e-3f);
}

TEST(VectorTest, AngleIsUnsignedAndZeroForZeroVectors) {
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {-2, 0, 0}), 180.0f, 1e-3f);
  // This bound is the widest of the group: cosine is flat near 0 degrees, so an angle derived from
  // a dot product magnifies rounding there.
  EXPECT_NEAR(Vector3::Angle({1, 1, 0}, {2, 2, 0}), 0.0f, 1e-2f);
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), {1, 0, 0}), 0.0f);
  // A positive turn about up takes +Z to +X, as in the Euler cases, so going from +X to +Z is
  // negative.
  EXPECT_NEAR(Vector3::SignedAngle({1, 0, 0}, {0, 0, 1}, Vector3::up()), -90.0f, 1e-4f);
  EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
  for (float target : {10.0f, -10.0f}) {
    float current = 0.0f;
    // SmoothDamp reads and updates the velocity, so the same variable has to be carried from one
    // call to the next and start at zero for a new motion.
    float velocity = 0.0f;
    float previous = current;
    for (int frame = 0; frame < 600; ++frame) {
      current = Mathf::SmoothDamp(current, target, velocity, 0.3f, 1.0f / 60.0f);
      // The motion starts at 0, so comparing magnitudes serves both the positive and the negative
      // target. The two checks together require it to approach without passing the target or
      // turning back.
      ASSERT_LE(std::fabs(current), std::fabs(target)) << frame;
      ASSERT_GE(std::fabs(current), std::fabs(previous)) << frame;
      previous = current;
    }
    EXPECT_NEAR(current, target, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);
  }
  // A large step that would jump past the target lands on it.
  float velocity = 50.0f;
  // The step of 1 s is ten times the smoothing time, and the velocity of 50 would carry the value
  // far beyond the remaining 0.1. The result must be the target exactly.
  EXPECT_EQ(Mathf::SmoothDamp(9.9f, 10.0f, velocity, 0.1f, 1.0f), 10.0f);
  // maxSpeed bounds the speed.
  velocity = 0.0f;
  const float limited = Mathf::SmoothDamp(0.0f, 100.0f, velocity, 1.0f, 0.1f, 5.0f);
  // The time step comes before the speed limit in the arguments: 0.1 s at 5 units per second
  // allows 0.5.
  EXPECT_LE(limited, 0.5f + 1e-4f);
}

TEST(MathfTest, VectorSmoothDampConvergesWithoutOvershoot) {
  Vector3 current{0, 0, 0};
  Vector3 velocity{};
  const Vector3 target{3, -4, 12};
  float distance = Vector3::Distance(current, target);
  for (int frame = 0; frame < 600; ++frame) {
    current = Vector3::SmoothDamp(current, target, velocity, 0.25f, 1.0f / 60.0f);
    const float now = Vector3::Distance(current, target);
    ASSERT_LE(now, distance + 1e-5f) << frame;
    // In three dimensions there is no single sign to compare. The motion starts at the origin, so
    // what remains must not point against the target vector; if it did, the point would have gone
    // past.
    ASSERT_GE(Vector3::Dot(target - current, target), -1e-4f) << frame;
    distance = now;
  }
  EXPECT_TRUE(near(current, target, 1e-3f));
}

TEST(MathfTest, MoveTowardsNeverPassesTheTarget) {
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(10, 10, 3), 10);
  // The distance is 5, so a step of 1 covers a fifth of it: (0.6, 0.8, 0).
  EXPECT_TRUE(near(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 1), {0.6f, 0.8f, 0}));
  EXPECT_TRUE(near(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 10), {3, 4, 0}));
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
  // The way from 350 to 10 is 20 degrees across zero. A step of 30 covers it and returns the
  // target as given, 10 and not 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);
}

TEST(MathfTest, LerpClampsTAndUnclampedDoesNot) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 0.5f), 3);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, -1), 2);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 7), 4);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 2), 6);
  EXPECT_TRUE(near(Vector3::Lerp({0, 0, 0}, {2, 2, 2}, 3), {2, 2, 2}));
  EXPECT_TRUE(near(Vector3::Lerp({0, 0, 0}, {2, 2, 2}, -3), {0, 0, 0}));
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2), Color::white());
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 9), 1);
  // An empty range would mean dividing by zero; the result is 0 whatever the value.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 9), 0);
}

TEST(MathfTest, DeltaAngleIsTheShortestSignedTurn) {
  struct Case {
    float from, to, delta;
  };
  // Results lie above -180 and up to 180: a half turn comes out as +180 whichever way it was
  // given, as with 0 to -180 and 0 to 540. Whole turns drop out, so 1080 to 90 is 90.
  const Case cases[] = {{0, 90, 90},    {10, 350, -20}, {350, 10, 20}, {0, 180, 180},
                        {0, -180, 180}, {1080, 90, 90}, {-45, 45, 90}, {170, -170, 20},
                        {0, 0, 0},      {0, 540, 180}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.from, c.to), c.delta) << c.from << " -> " << c.to;
  }
  // 350 plus half of the 20 degree turn is 360; the result is not wrapped back to 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
}

TEST(MathfTest, RepeatAndPingPongWrapIntoTheirRange) {
  struct Case {
    float t, length, repeat;
  };
  // The range includes 0 but not the length, so 3 in 3 gives 0. Negative values wrap upwards: -7
  // in 3 is -7 + 9 = 2.
  const Case cases[] = {{0, 3, 0},        {1, 3, 1},  {3, 3, 0},  {4.5f, 3, 1.5f},
                        {-0.5f, 3, 2.5f}, {-3, 3, 0}, {-7, 3, 2}, {725, 360, 5}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-4f) << c.t << " in " << c.length;
  }
  // PingPong goes up to the length and back down, with a period of twice the length. With length
  // 2, 3 is on the way down at 4 - 3 = 1, and 5 is on the way up again at 1.
  EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
  EXPECT_FLOAT_EQ(Mathf::PingPong(5, 2), 1);
  EXPECT_FLOAT_EQ(Mathf::PingPong(4, 2), 0);
}

TEST(MatrixTest, InverseUndoesTheTransform) {
  const Matrix4x4 m =
      Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(30, 60, 90), Vector3{2, 0.5f, 4});
  const Matrix4x4 product = m * m.inverse();
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_NEAR(product.at(r, c), r == c ? 1.0f : 0.0f, 1e-5f) << r << ", " << c;
    }
  }
  const Vector3 p{7, 8, 9};
  EXPECT_TRUE(near(m.inverse().MultiplyPoint(m.MultiplyPoint(p)), p));
  // A direction is scaled and rotated but not moved: the Z scale of 4 gives (0, 0, 4) before the
  // rotation, and the translation (1, -2, 3) does not appear.
  EXPECT_TRUE(near(m.MultiplyVector({0, 0, 1}), Quaternion::Euler(30, 60, 90) * Vector3{0, 0, 4}));
  // A singular matrix gives the identity instead of infinities.
  const Matrix4x4 flat = Matrix4x4::TRS({1, 1, 1}, Quaternion::identity(), {1, 0, 1});
  const Matrix4x4 inverse = flat.inverse();
  EXPECT_EQ(inverse.m, Matrix4x4::identity().m);
}

TEST(MatrixTest, ViewLooksDownTheCameraForward) {
  const Quaternion rotation = Quaternion::Euler(0, 90, 0);
  // The camera stands at x = 5 and a yaw of 90 turns it to face +X, so the point at x = 8 is 3
  // units ahead. In view space that becomes z = -3, although forward is +Z in the world.
  const Matrix4x4 view = Matrix4x4::View({5, 0, 0}, rotation);
  // A point in front of the camera ends up on OpenGL's -Z axis.
  EXPECT_TRUE(near(view.MultiplyPoint({8, 0, 0}), {0, 0, -3}));
}

}  // namespace
}  // namespace engine
