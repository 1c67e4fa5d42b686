/*
 * Checks how transforms behave inside a parent chain: composing local values into world ones,
 * solving back the other way, re-parenting, aiming, path lookup, sibling order and change
 * tracking. The tests share a fixture that builds a fresh engine and scene with one root and one
 * child, and some add further objects to that scene. Expected values are mostly small hand-worked
 * poses compared within a tolerance, with rotations compared so that sign does not matter. The
 * last tests read counters that are static on the transform type, so they compare values before
 * and after a move instead of expecting absolute numbers.
 */
#include "platform/engine/transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"

namespace engine {
namespace {

constexpr float kTolerance = 1e-4f;

::testing::AssertionResult near(Vector3 actual, Vector3 expected, float tolerance = kTolerance) {
  // The tolerance is a straight-line distance, so errors on the three axes add up together instead
  // of being judged one by one.
  if (Vector3::Distance(actual, expected) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
         << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation (q and -q included).
::testing::AssertionResult same(Quaternion actual, Quaternion expected) {
  // The dot of two unit quaternions is the cosine of half the angle between them, and fabs folds q
  // and -q together. The limit below therefore accepts about half a degree of difference. Both
  // inputs need unit length, because a longer one would inflate the dot; the test of stored
  // rotations checks length separately for that reason.
  const float dot = std::fabs(Quaternion::Dot(actual, expected));
  if (dot > 1.0f - 1e-5f) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "rotations differ by " << Quaternion::Angle(actual, expected) << " degrees";
}

// GoogleTest constructs a new fixture for each test, so hierarchy edits in one test do not reach
// the next.
class TransformTest : public ::testing::Test {
 protected:
  // Runs after the members below are constructed, so the log is cleared once the engine and scene
  // already exist.
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
  }

  // Members initialise in declaration order and each one below is reached through an earlier one,
  // so this order must stay: engine, scene, objects, then their transforms.
  Engine engine_;
  Scene& scene_ = engine_.scenes().replaceWithEmpty("t");
  GameObject& parent_ = scene_.createRoot("parent");
  GameObject& child_ = parent_.addChild("child");
  Transform& p_ = parent_.transform();
  Transform& c_ = child_.transform();
};

TEST_F(TransformTest, WorldValuesComposeTheParentChain) {
  p_.setLocalPosition({1, 2, 3});
  p_.setLocalEulerAngles({0, 90, 0});
  p_.setLocalScale({2, 2, 2});
  c_.setLocalPosition({1, 0, 0});
  c_.setLocalEulerAngles({0, 90, 0});
  // Only y differs from 1, so the world scale must come out as 2*1, 2*3, 2*1, which shows the
  // scales multiply axis by axis.
  c_.setLocalScale({1, 3, 1});
  // Turning right by 90 degrees about up makes local right point back.
  EXPECT_TRUE(near(c_.position(), {1, 2, 1}));
  EXPECT_TRUE(same(c_.rotation(), Quaternion::Euler(0, 180, 0)));
  EXPECT_TRUE(near(c_.lossyScale(), {2, 6, 2}));
  EXPECT_TRUE(near(c_.eulerAngles(), {0, 180, 0}));

  GameObject& grandchild = child_.addChild("g");
  // Both scales stretch this offset: 1 up becomes 3 through the child and 6 through the parent,
  // and the parent's height of 2 makes 8. The yaws leave an offset along up alone.
  grandchild.transform().setLocalPosition({0, 1, 0});
  EXPECT_TRUE(near(grandchild.transform().position(), {1, 8, 1}));
}

TEST_F(TransformTest, SettingWorldValuesSolvesForLocalOnes) {
  p_.setLocalPosition({5, 0, 0});
  p_.setLocalEulerAngles({0, 0, 90});
  p_.setLocalScale({2, 2, 2});
  // Worked backwards: (5, 4, 0) minus the parent's position is (0, 4, 0), undoing the 90 degree
  // roll gives (4, 0, 0), and dividing by the scale of 2 gives (2, 0, 0).
  c_.setPosition({5, 4, 0});
  EXPECT_TRUE(near(c_.localPosition(), {2, 0, 0}));
  EXPECT_TRUE(near(c_.position(), {5, 4, 0}));
  const Quaternion target = Quaternion::Euler(10, 20, 30);
  c_.setRotation(target);
  EXPECT_TRUE(same(c_.rotation(), target));
  EXPECT_TRUE(same(p_.rotation() * c_.localRotation(), target));
  c_.setPositionAndRotation({0, 0, 0}, Quaternion::identity());
  EXPECT_TRUE(near(c_.position(), {0, 0, 0}));
  EXPECT_TRUE(same(c_.rotation(), Quaternion::identity()));
}

// Rotations arrive of unit length or not (sums, scaled ones, rounding of long products); every
// setter stores a unit rotation that turns the same way.
TEST_F(TransformTest, RotationsAreStoredAtUnitLength) {
  // A thousand float multiplications let rounding build up, giving a realistic rotation that may
  // have drifted slightly from unit length.
  Quaternion product = Quaternion::identity();
  for (int i = 0; i < 1000; ++i) {
    product = product * Quaternion::Euler(7, 11, 13);
  }
  // The first two have lengths 2 and 5, the third misses unit length by a hair, and the fourth is
  // already exact.
  const Quaternion cases[] = {{0, 0, 0, 2},
                              {0, 3, 0, 4},
                              {1e-3f, 0, 0, 1},
                              {0.5f, 0.5f, 0.5f, 0.5f},
                              Quaternion::Euler(10, 20, 30),
                              product};
  for (const Quaternion& q : cases) {
    const Quaternion unit = Quaternion::Normalize(q);
    p_.setLocalRotation(q);
    // The parent already holds the same rotation, so this goes through the solve against a rotated
    // parent, while the new root below takes the path without one.
    c_.setRotation(q);
    GameObject& root = scene_.createRoot("root");
    root.transform().setPositionAndRotation({1, 2, 3}, q);
    for (const Quaternion stored :
         {p_.localRotation(), c_.rotation(), root.transform().localRotation()}) {
      EXPECT_NEAR(Quaternion::Dot(stored, stored), 1.0f, 1e-6f) << q.x << " " << q.w;
      EXPECT_TRUE(same(stored, unit)) << q.x << " " << q.w;
    }
  }
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
  p_.setLocalPosition({10, 0, 0});
  p_.setLocalEulerAngles({0, 45, 0});
  p_.setLocalScale({2, 2, 2});
  GameObject& mover = scene_.createRoot("mover");
  Transform& m = mover.transform();
  m.setLocalPosition({1, 2, 3});
  m.setLocalEulerAngles({0, 30, 0});

  // Keeping the world pose means the local scale has to absorb the parent's: 1 / 2 = 0.5 on each
  // axis.
  m.setParent(&p_, true);
  EXPECT_EQ(m.parent(), &p_);
  EXPECT_TRUE(near(m.position(), {1, 2, 3}));
  EXPECT_TRUE(same(m.rotation(), Quaternion::Euler(0, 30, 0)));
  EXPECT_TRUE(near(m.lossyScale(), {1, 1, 1}));
  EXPECT_TRUE(near(m.localScale(), {0.5f, 0.5f, 0.5f}));

  // Without keeping the world pose the local values stay as they are, so with no parent they
  // become the world values and the object jumps.
  m.setParent(nullptr, false);
  EXPECT_EQ(m.parent(), nullptr);
  EXPECT_TRUE(near(m.position(), m.localPosition()));
  EXPECT_TRUE(near(m.localScale(), {0.5f, 0.5f, 0.5f}));

  const Vector3 local = m.localPosition();
  m.setParent(&c_, false);
  EXPECT_TRUE(near(m.localPosition(), local));
  EXPECT_TRUE(near(m.position(), c_.TransformPoint(local)));
  EXPECT_EQ(&m.root(), &p_);
}

TEST_F(TransformTest, SetParentRefusesToMakeACycle) {
  c_.setLocalPosition({1, 1, 1});
  // The first call would put the root under its own child and the second under itself. Both must
  // leave the hierarchy untouched, which the parent links and the single scene root confirm.
  p_.setParent(&c_);
  p_.setParent(&p_);
  EXPECT_EQ(p_.parent(), nullptr);
  EXPECT_EQ(c_.parent(), &p_);
  EXPECT_TRUE(c_.isChildOf(p_));
  EXPECT_FALSE(p_.isChildOf(c_));
  EXPECT_EQ(scene_.roots().size(), 1u);
}

TEST_F(TransformTest, DirectionsFollowTheRotation) {
  struct Case {
    Vector3 euler, forward, right, up;
  };
  // Each row turns about one axis only, so the table fixes the sign conventions without depending
  // on the order in which axes combine. Positive yaw swings forward to +x, positive pitch tips it
  // down, and positive roll lifts right towards up.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, -90, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{-90, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
      {{0, 180, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.euler.x << ", " << c.euler.y << ", " << c.euler.z);
    p_.setEulerAngles(c.euler);
    EXPECT_TRUE(near(p_.forward(), c.forward));
    EXPECT_TRUE(near(p_.right(), c.right));
    EXPECT_TRUE(near(p_.up(), c.up));
  }
  // A child reads its directions in world space.
  p_.setEulerAngles({0, 90, 0});
  c_.setLocalEulerAngles({0, 90, 0});
  EXPECT_TRUE(near(c_.forward(), {0, 0, -1}));
}

TEST_F(TransformTest, PointsAndDirectionsRoundTrip) {
  p_.setLocalPosition({3, -1, 2});
  p_.setLocalEulerAngles({20, 40, 60});
  // Uneven scale above a rotated child produces shear, which a single position, rotation and scale
  // cannot express. The round trips below therefore have to go through the whole chain.
  p_.setLocalScale({2, 0.5f, 3});
  c_.setLocalPosition({1, 2, 3});
  c_.setLocalEulerAngles({-30, 10, 5});
  c_.setLocalScale({1.5f, 1, 0.25f});
  const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {-2, 5, 7}, {0.1f, -0.2f, 0.3f}};
  for (const Vector3& local : points) {
    const Vector3 world = c_.TransformPoint(local);
    EXPECT_TRUE(near(c_.InverseTransformPoint(world), local));
    EXPECT_TRUE(near(c_.localToWorldMatrix().MultiplyPoint(local), world));
    EXPECT_TRUE(near(c_.worldToLocalMatrix().MultiplyPoint(world), local));
    // Directions are only rotated, so their length survives even under these scales, unlike that
    // of points.
    const Vector3 direction = c_.TransformDirection(local);
    EXPECT_NEAR(direction.magnitude(), local.magnitude(), kTolerance);
    EXPECT_TRUE(near(c_.InverseTransformDirection(direction), local));
  }
  EXPECT_TRUE(near(c_.TransformPoint({0, 0, 0}), c_.position()));
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTargetAndKeepsUpright) {
  p_.setLocalPosition({1, 1, 1});
  // None of these lies straight above or below (1, 1, 1), so a level right axis and an upward up
  // axis exist for all of them.
  const Vector3 targets[] = {{1, 1, 10}, {-4, 3, 1}, {5, -2, -7}, {1.5f, 1, 0.5f}};
  for (const Vector3& target : targets) {
    p_.LookAt(target);
    EXPECT_TRUE(near(p_.forward(), (target - Vector3{1, 1, 1}).normalized()));
    EXPECT_NEAR(p_.right().y, 0.0f, kTolerance);
    EXPECT_GT(p_.up().y, 0.0f);
  }
  GameObject& other = scene_.createRoot("other");
  // Straight overhead, the view direction is parallel to world up and roll is ambiguous, so only
  // forward is checked.
  other.transform().setPosition({1, 11, 1});
  p_.LookAt(other.transform());
  EXPECT_TRUE(near(p_.forward(), {0, 1, 0}));
  // Looking at its own position leaves the rotation as it was.
  p_.LookAt({1, 1, 1});
  EXPECT_TRUE(near(p_.forward(), {0, 1, 0}));
}

TEST_F(TransformTest, TranslateRotateAndRotateAround) {
  p_.setEulerAngles({0, 90, 0});
  // The default moves along the object's own axes: after a yaw of 90, local forward is world +x.
  // Passing true moves along the world axes instead.
  p_.Translate({0, 0, 1});
  EXPECT_TRUE(near(p_.position(), {1, 0, 0}));
  p_.Translate({0, 0, 1}, true);
  EXPECT_TRUE(near(p_.position(), {1, 0, 1}));
  p_.setEulerAngles({0, 0, 0});
  p_.Rotate({0, 90, 0});
  p_.Rotate({90, 0, 0});
  // Rotating in local space pitches about the already turned right axis.
  EXPECT_TRUE(near(p_.forward(), {0, -1, 0}));
  EXPECT_TRUE(near(p_.up(), {1, 0, 0}));
  p_.setEulerAngles({0, 90, 0});
  // In world space the pitch is about world x, which is where forward already points, so forward
  // stays put and only up swings round to +z.
  p_.Rotate({90, 0, 0}, true);
  EXPECT_TRUE(near(p_.forward(), {1, 0, 0}));
  EXPECT_TRUE(near(p_.up(), {0, 0, 1}));
  p_.setPosition({2, 0, 0});
  p_.setEulerAngles({0, 0, 0});
  // Both the position and the facing turn: (2, 0, 0) swings a quarter circle to (0, 0, -2), and
  // forward goes from +z to +x.
  p_.RotateAround({0, 0, 0}, Vector3::up(), 90);
  EXPECT_TRUE(near(p_.position(), {0, 0, -2}));
  EXPECT_TRUE(near(p_.forward(), {1, 0, 0}));
}

TEST_F(TransformTest, FindWalksARelativePathIncludingInactiveObjects) {
  GameObject& grandchild = child_.addChild("grand child");
  grandchild.setActive(false);
  GameObject& deepest = grandchild.addChild("deepest");
  EXPECT_EQ(p_.find("child"), &c_);
  EXPECT_EQ(p_.find("child/grand child"), &grandchild.transform());
  EXPECT_EQ(p_.find("child/grand child/deepest"), &deepest.transform());
  EXPECT_EQ(p_.find("child/missing"), nullptr);
  // The search starts among the children, so an object's own name does not match itself. The scene
  // lookup further down differs by taking a full path that begins with the root.
  EXPECT_EQ(p_.find("parent"), nullptr);
  EXPECT_EQ(p_.find(""), &p_);
  EXPECT_EQ(c_.find("grand child/deepest"), &deepest.transform());
  EXPECT_EQ(scene_.findByPath("/parent/child/grand child/deepest"), &deepest);
  EXPECT_EQ(deepest.path(), "/parent/child/grand child/deepest");
}

TEST_F(TransformTest, SiblingIndexMovesWithinTheParentAndAmongRoots) {
  GameObject& second = parent_.addChild("second");
  GameObject& third = parent_.addChild("third");
  EXPECT_EQ(c_.siblingIndex(), 0u);
  EXPECT_EQ(third.transform().siblingIndex(), 2u);
  // The order goes from child, second, third to third, child, second; moving the child last then
  // gives third, second, child.
  third.transform().setAsFirstSibling();
  EXPECT_EQ(&p_.getChild(0), &third.transform());
  EXPECT_EQ(c_.siblingIndex(), 1u);
  c_.setAsLastSibling();
  EXPECT_EQ(&p_.getChild(2), &c_);
  EXPECT_EQ(second.transform().siblingIndex(), 1u);
  // An index past the end is clamped to the last place, here 2 of three children.
  second.transform().setSiblingIndex(99);
  EXPECT_EQ(second.transform().siblingIndex(), 2u);
  EXPECT_EQ(p_.childCount(), 3u);

  GameObject& otherRoot = scene_.createRoot("other");
  EXPECT_EQ(otherRoot.transform().siblingIndex(), 1u);
  otherRoot.transform().setSiblingIndex(0);
  EXPECT_EQ(scene_.roots()[0].get(), &otherRoot);
  EXPECT_EQ(p_.siblingIndex(), 1u);
}

TEST_F(TransformTest, MovingATransformMarksItsSubtreeChanged) {
  // New transforms start out marked, so both need clearing before a move can show anything.
  p_.clearChanged();
  c_.clearChanged();
  c_.setLocalPosition({1, 0, 0});
  EXPECT_FALSE(p_.hasChanged());
  EXPECT_TRUE(c_.hasChanged());
  c_.clearChanged();
  p_.setLocalEulerAngles({0, 10, 0});
  EXPECT_TRUE(c_.hasChanged());
}

// A descendant cleared while its ancestor stays marked must see the ancestor's next move, and a
// new or re-parented transform starts changed.
TEST_F(TransformTest, ChangeMarksReachDescendantsClearedBeforeTheNextMove) {
  GameObject& grandchild = child_.addChild("g");
  Transform& g = grandchild.transform();
  EXPECT_TRUE(g.hasChanged());
  p_.setLocalPosition({1, 0, 0});
  // The two ancestors are still marked here. Marking that stopped at an already marked ancestor
  // would miss this one on the next move.
  g.clearChanged();
  EXPECT_FALSE(g.hasChanged());
  EXPECT_TRUE(p_.hasChanged());
  p_.setLocalPosition({2, 0, 0});
  EXPECT_TRUE(g.hasChanged());
  EXPECT_TRUE(c_.hasChanged());

  g.clearChanged();
  c_.clearChanged();
  p_.clearChanged();
  EXPECT_FALSE(g.hasChanged());
  GameObject& other = scene_.createRoot("other");
  other.transform().clearChanged();
  g.setParent(&other.transform());
  EXPECT_TRUE(g.hasChanged());
  // Re-parenting marks the transform that moved, not its new parent or its old one.
  EXPECT_FALSE(other.transform().hasChanged());
  EXPECT_FALSE(c_.hasChanged());

  const std::uint64_t before = Transform::changeCount();
  other.transform().setLocalPosition({0, 1, 0});
  EXPECT_GT(Transform::changeCount(), before);
}

// The physics world skips its walk over colliders while the mirrored count stands still, so every
// move that can move a mirrored transform must advance it, and no other move may.
TEST_F(TransformTest, OnlyMovesThatMoveAMirroredTransformAdvanceTheMirroredCount) {
  GameObject& grandchild = child_.addChild("g");
  Transform& g = grandchild.transform();
  GameObject& camera = scene_.createRoot("camera");
  EXPECT_FALSE(g.mirrored());
  // Ancestors get marked too, because moving any of them also moves this transform.
  g.markMirrored();
  EXPECT_TRUE(g.mirrored() && c_.mirrored() && p_.mirrored());
  EXPECT_FALSE(camera.transform().mirrored());

  // Runs one move and reports whether the shared count went up, without relying on how far it
  // went.
  auto advances = [](const auto& move) {
    const std::uint64_t before = Transform::mirroredChangeCount();
    move();
    return Transform::mirroredChangeCount() > before;
  };
  EXPECT_FALSE(advances([&] { camera.transform().setPosition({0, 3, -5}); }));
  EXPECT_TRUE(advances([&] { g.setLocalPosition({0, 1, 0}); }));
  EXPECT_TRUE(advances([&] { p_.setLocalEulerAngles({0, 45, 0}); }));
  EXPECT_TRUE(advances([&] { c_.setLocalScale({2, 2, 2}); }));

  // Re-parented under objects nobody mirrors, the subtree marks its new ancestors.
  GameObject& cart = scene_.createRoot("cart");
  GameObject& truck = scene_.createRoot("truck");
  // Two unmarked levels are stacked so that the marks have to climb past the immediate parent to
  // the root.
  cart.transform().setParent(&truck.transform());
  EXPECT_TRUE(advances([&] { c_.setParent(&cart.transform()); }));
  EXPECT_TRUE(cart.transform().mirrored() && truck.transform().mirrored());
  EXPECT_TRUE(advances([&] { truck.transform().setPosition({4, 0, 0}); }));
  EXPECT_TRUE(advances([&] { c_.setParent(nullptr, false); }));
  EXPECT_FALSE(advances([&] { camera.transform().setPositionAndRotation({}, {}); }));
}

}  // namespace
}  // namespace engine
