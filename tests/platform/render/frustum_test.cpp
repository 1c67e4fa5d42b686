/*
 * Checks sphere culling against one fixed camera frustum, with a table of spheres placed inside,
 * outside and across its planes.
 */
#include "platform/render/frustum.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/math/quaternion.h"

namespace engine::render {
namespace {

// A camera at the origin looking down +Z, 60 degrees high, 16:9, from 0.3 to 100 metres.
const Frustum kView(Matrix4x4::Perspective(60, 16.0f / 9, 0.3f, 100) *
                    Matrix4x4::View(Vector3::zero(), Quaternion::identity()));

// One row of the table; the name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct SphereCase {
  const char* name;
  Vector3 center;
  float radius;
  bool seen;
};

class FrustumTest : public ::testing::TestWithParam<SphereCase> {};

TEST_P(FrustumTest, SpheresAreKeptUnlessWhollyOutside) {
  const SphereCase& c = GetParam();
  EXPECT_EQ(kView.intersectsSphere(c.center, c.radius), c.seen);
}

// At 10 m the view is 10 * tan(30) = 5.8 m high either side of the axis, and 16/9 of that gives
// the 10.3 below. Along z the sums are direct: the sphere at -1 with radius 2 reaches 1, past the
// near plane at 0.3, while the one at 103 begins at 101, beyond 100.
INSTANTIATE_TEST_SUITE_P(Spheres, FrustumTest,
                         ::testing::Values(SphereCase{"Ahead", {0, 0, 10}, 0.5f, true},
                                           SphereCase{"Behind", {0, 0, -3}, 1, false},
                                           SphereCase{"BehindButReachingIn", {0, 0, -1}, 2, true},
                                           SphereCase{"FarLeft", {-40, 0, 10}, 1, false},
                                           // The right edge is 10.3 m out at 10 m ahead.
                                           SphereCase{"OverTheRightEdge", {11, 0, 10}, 2, true},
                                           SphereCase{"PastTheRightEdge", {14, 0, 10}, 1, false},
                                           SphereCase{"AboveTheTop", {0, 12, 10}, 1, false},
                                           SphereCase{"PastTheFarPlane", {0, 0, 103}, 2, false},
                                           SphereCase{"AtTheFarPlane", {0, 0, 101}, 2, true}),
                         [](const auto& sphere) { return std::string(sphere.param.name); });

}  // namespace
}  // namespace engine::render
