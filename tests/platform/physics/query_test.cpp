/*
 * Exercises the world's spatial queries (rays, segments, sphere casts and overlaps) against small
 * scenes of colliders, comparing results by object name or collider pointer. Tests on the plain
 * fixture build their own shapes, while those on SightFixture share one line of objects along +Z
 * and add to it or move it. Expected distances follow from placement: centre minus half the depth
 * minus the ray's start. Several tests change a transform and query straight away with no frame
 * between, so a query has to see current poses by itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/engine/transform.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"

namespace engine::physics {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The order of the hits is kept, so a caller can match it exactly with ElementsAre or ignore it
// with UnorderedElementsAre.
std::vector<std::string> names(std::span<const RaycastHit> hits) {
  std::vector<std::string> out;
  for (const RaycastHit& hit : hits) {
    out.push_back(hit.transform->gameObject().name());
  }
  return out;
}

std::vector<std::string> names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> out;
  for (const Collider* collider : colliders) {
    out.push_back(collider->gameObject().name());
  }
  return out;
}

// A soldier looking down +Z: its body capsule around the eye, a helmet just in front of the
// eye, a wall and the target behind it.
class SightFixture : public PhysicsFixture {
 protected:
  // Along the eye's line the near surfaces are the helmet at z 0.4, the wall at 4.75 and the
  // target at 9.5. Many tests below rest on these numbers, so moving or resizing an object here
  // changes their expected distances.
  SightFixture() {
    GameObject& soldier = object("Soldier", {0, 1, 0});
    soldierBody = &soldier.addComponent<CapsuleCollider>();
    GameObject& helmet = soldier.addChild("Helmet");
    // Local to the soldier at y 1, this puts the helmet's centre at (0, 1.6, 0.6), level with the
    // eye. With radius 0.2 it covers z 0.4 to 0.8, which is why rays starting at z 1 are already
    // past it.
    helmet.transform().setLocalPosition({0, 0.6f, 0.6f});
    helmet.addComponent<SphereCollider>().setRadius(0.2f);
    // The last argument is the layer, and the wall is the one object here given layer 9, so
    // LayerMask::only(9) and its complement separate it from the rest.
    wall = &box("Wall", {0, 1.6f, 5}, {4, 4, 0.5f}, 9);
    target = &box("Target", {0, 1.6f, 10}, {1, 2, 1});
  }

  static constexpr Vector3 kEye{0, 1.6f, 0};
  // These pointers do not own anything; the components belong to their game objects.
  CapsuleCollider* soldierBody = nullptr;
  BoxCollider* wall = nullptr;
  BoxCollider* target = nullptr;
};

TEST_F(SightFixture, RaycastAllReturnsEveryHitWithItsDetails) {
  const auto hits = world_.raycastAll(kEye, Vector3::forward(), 20);
  // The ray starts inside the soldier's capsule, which Bullet does not report.
  ASSERT_THAT(names(hits), UnorderedElementsAre("Helmet", "Wall", "Target"));
  for (const RaycastHit& hit : hits) {
    EXPECT_EQ(&hit.collider->gameObject(), &hit.transform->gameObject());
    // A ray along +Z meets flat faces turned towards it and the sphere at its nearest point, so
    // the three normals all point back along the ray.
    expectNear(hit.normal, Vector3::back(), 1e-3f);
    expectNear(hit.point, kEye + Vector3::forward() * hit.distance, 1e-3f);
    const std::string& name = hit.transform->gameObject().name();
    // Near surface minus the eye's z of 0: 0.6 - 0.2 for the helmet, 5 - 0.25 for the wall and 10
    // - 0.5 for the target.
    const float expected = name == "Helmet" ? 0.4f : name == "Wall" ? 4.75f : 9.5f;
    EXPECT_NEAR(hit.distance, expected, 2e-3f) << name;
  }
  // Dereferencing the result is fine because the assertion on the names has already ended the test
  // if the wall was not hit.
  const RaycastHit& onWall = *std::find_if(hits.begin(), hits.end(),
                                           [&](const RaycastHit& h) { return h.collider == wall; });
  EXPECT_EQ(onWall.transform, &wall->transform());
}

TEST_F(PhysicsFixture, RaycastAllKeepsBulletsOrderInsteadOfSortingByDistance) {
  // Eight slabs along the ray, made out of distance order; Bullet's tree hands them back in an
  // order of its own, which is what callers get.
  for (int i = 0; i < 8; ++i) {
    // 5 and 8 share no factor, so each slot comes up exactly once, in the order 0, 5, 2, 7, 4, 1,
    // 6, 3. Slot 5, for example, is created second and stands at z 12.
    const int slot = (i * 5) % 8;
    box("Slab" + std::to_string(slot), {0, 0, 2.0f + 2.0f * static_cast<float>(slot)},
        {1, 1, 0.5f});
  }
  const auto hits = world_.raycastAll({0, 0, 0}, Vector3::forward(), 100);
  // This sequence depends on how the tree was built, so changing the creation order, the sizes or
  // the positions above may change it without any fault in the query.
  EXPECT_THAT(names(hits),
              ElementsAre("Slab6", "Slab7", "Slab4", "Slab5", "Slab1", "Slab0", "Slab3", "Slab2"));
  EXPECT_FALSE(std::is_sorted(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
    return a.distance < b.distance;
  }));
  // The same query again gives the same order.
  std::vector<RaycastHit> again;
  // This overload fills a vector supplied by the caller instead of returning a new one.
  world_.raycastAll({0, 0, 0}, Vector3::forward(), 100, LayerMask::everything(), again);
  EXPECT_EQ(names(again), names(hits));
}

TEST_F(SightFixture, RaycastGivesTheNearestHitAndLinecastTheSegment) {
  const auto nearest = world_.raycast(kEye, Vector3::forward(), 20);
  ASSERT_TRUE(nearest.has_value());
  EXPECT_EQ(nearest->transform->gameObject().name(), "Helmet");

  // From z 1 the helmet is behind the start and the wall's face is 4.75 - 1 = 3.75 away. The 3.5
  // ray below therefore stops just short of it.
  const auto beyondHelmet = world_.raycast(kEye + Vector3{0, 0, 1}, Vector3::forward(), 20);
  ASSERT_TRUE(beyondHelmet.has_value());
  EXPECT_EQ(beyondHelmet->collider, wall);
  EXPECT_NEAR(beyondHelmet->distance, 3.75f, 2e-3f);

  EXPECT_FALSE(world_.raycast(kEye + Vector3{0, 0, 1}, Vector3::forward(), 3.5f).has_value());

  // A linecast takes two end points rather than a direction and a length. The wall's face at z
  // 4.75 lies between 2 and 12 but beyond 4.5, and a segment whose ends coincide has no direction
  // and hits nothing.
  const auto blocked = world_.linecast({0, 1.6f, 2}, {0, 1.6f, 12});
  ASSERT_TRUE(blocked.has_value());
  EXPECT_EQ(blocked->collider, wall);
  EXPECT_FALSE(world_.linecast({0, 1.6f, 2}, {0, 1.6f, 4.5f}).has_value());
  EXPECT_FALSE(world_.linecast({0, 1.6f, 2}, {0, 1.6f, 2}).has_value());
}

TEST_F(SightFixture, LayerMasksChooseWhatTheQueriesSee) {
  struct Case {
    LayerMask mask;
    // Names are listed alphabetically, because the result is sorted before the comparison to take
    // Bullet's order out of it.
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {LayerMask::everything(), {"Helmet", "Target", "Wall"}},
      {~LayerMask::only(9), {"Helmet", "Target"}},
      {LayerMask::only(9), {"Wall"}},
      {LayerMask::nothing(), {}},
      // Layers 0, 10, 11, 13 and 20: the soldiers' sight mask, without the wall's layer 9.
      {LayerMask{1059841u}, {"Helmet", "Target"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> seen = names(world_.raycastAll(kEye, Vector3::forward(), 20, c.mask));
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, c.seen) << c.mask.bits;
  }
  // With the wall masked out, the nearest hit is the target behind it: the mask filters before the
  // nearest is chosen, rather than discarding a nearest hit on the wrong layer.
  const auto first = world_.raycast({0, 1.6f, 1}, Vector3::forward(), 20, ~LayerMask::only(9));
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->collider, target);
  const auto cast =
      world_.sphereCast({0, 1.6f, 1}, 0.3f, Vector3::forward(), 20, LayerMask::only(9));
  ASSERT_TRUE(cast.has_value());
  EXPECT_EQ(cast->collider, wall);
  // Layers run from 0 to 31. Numbers outside that range belong to no mask, not even the full one,
  // and must not reach a bit shift, where they would be undefined.
  EXPECT_FALSE(LayerMask::everything().contains(32));
  EXPECT_FALSE(LayerMask::everything().contains(-1));
}

TEST_F(SightFixture, QueriesSeeObjectsMovedEarlierInTheSameFrame) {
  // One frame settles the scene first, so the moves below are changes to colliders already in the
  // world. No further frame runs before the queries.
  frames(1);
  // The ray from z 1 reaches z 21, and the wall's face is now at 29.75, so the target alone is
  // left.
  wall->transform().setPosition({0, 1.6f, 30});
  EXPECT_THAT(names(world_.raycastAll({0, 1.6f, 1}, Vector3::forward(), 20)),
              ElementsAre("Target"));
  wall->transform().setPosition({0, 1.6f, 3});
  const auto hit = world_.raycast({0, 1.6f, 1}, Vector3::forward(), 20);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, wall);
  EXPECT_NEAR(hit->distance, 1.75f, 2e-3f);
  // Turning the wall edge-on opens the view past it.
  wall->transform().setEulerAngles({0, 90, 0});
  // Turned by 90 degrees, the wall is 0.5 wide in x and 4 deep in z. Centred at x 3 it covers x
  // 2.75 to 3.25 and clears the ray at x 0.
  wall->transform().setPosition({3, 1.6f, 3});
  EXPECT_EQ(world_.raycast({0, 1.6f, 1}, Vector3::forward(), 20)->collider, target);
  // A parent's move carries its child collider.
  GameObject& carrier = object("Carrier", {0, 0, 0});
  GameObject& plate = carrier.addChild("Plate");
  plate.transform().setLocalPosition({0, 1.6f, 20});
  plate.addComponent<BoxCollider>();
  // The plate goes from z 20, behind the target, to z 7. Its default unit box has its face at 6.5,
  // ahead of the target's at 9.5, so it becomes the nearest hit although its own local position
  // never changed.
  carrier.transform().setPosition({0, 0, -13});
  EXPECT_EQ(world_.raycast({0, 1.6f, 1}, Vector3::forward(), 20)->transform, &plate.transform());
}

// Moves of objects without colliders leave the world alone, but an object that a collider was put
// under, or that an ancestor of one was put under, moves the collider.
TEST_F(SightFixture, QueriesFollowAColliderPutUnderObjectsWithoutColliders) {
  GameObject& camera = object("Camera", {0, 3, -5});
  GameObject& cart = object("Cart", {0, 0, 0});
  GameObject& truck = object("Truck", {0, 0, 0});
  // Cart and truck go through a frame with no collider beneath them, so the later parenting has to
  // change how their moves are treated.
  frames(1);
  camera.transform().setPosition({0, 3, -6});
  EXPECT_EQ(world_.raycast({0, 1.6f, 1}, Vector3::forward(), 20)->collider, wall);

  wall->transform().setParent(&cart.transform());
  // The wall rides along to x 30, far outside the ray at x 0, and the target comes into view.
  cart.transform().setPosition({30, 0, 0});
  EXPECT_EQ(world_.raycast({0, 1.6f, 1}, Vector3::forward(), 20)->collider, target);
  cart.transform().setParent(&truck.transform());
  // The truck's move cancels the cart's offset of 30 and brings the wall back to x 0. The collider
  // is now two levels down, so the move has to reach it through the cart.
  truck.transform().setPosition({-30, 0, 0});
  camera.transform().setPosition({0, 3, -7});
  frames(1);
  EXPECT_EQ(world_.raycast({0, 1.6f, 1}, Vector3::forward(), 20)->collider, wall);
}

TEST_F(PhysicsFixture, ARayFromInsideAConvexColliderOrBehindAMeshDoesNotHitIt) {
  box("Crate", {0, 0, 0}, {2, 2, 2});
  object("Ball", {10, 0, 0}).addComponent<SphereCollider>().setRadius(1);
  object("Pill", {20, 0, 0}).addComponent<CapsuleCollider>();
  object("MeshCube", {30, 0, 0}).addComponent<MeshCollider>().setMesh(PrimitiveMesh::Cube);
  // No mesh is set, so this collider keeps its default, a plane that faces up at y -5. The rays in
  // the loop run at y 0 and above and stay clear of it.
  object("Floor", {0, -5, 0}).addComponent<MeshCollider>();

  // Each x is the centre of one shape. For the crate, the upward ray of 3 leaves through the top
  // at y 1, while the sideways ray of 0.4 ends inside, so neither leaving nor staying inside
  // counts as a hit.
  for (const float x : {0.0f, 10.0f, 20.0f, 30.0f}) {
    EXPECT_THAT(names(world_.raycastAll({x, 0, 0}, Vector3::up(), 3)), IsEmpty()) << x;
    EXPECT_FALSE(world_.raycast({x, 0, 0}, Vector3::right(), 0.4f).has_value()) << x;
  }
  // From outside, the same shapes are hit.
  EXPECT_THAT(names(world_.raycastAll({-3, 0, 0}, Vector3::right(), 35)),
              UnorderedElementsAre("Crate", "Ball", "Pill", "MeshCube"));
  // The plane is hit from above, not from below.
  const auto down = world_.raycast({3, -4, 3}, Vector3::down(), 5);
  ASSERT_TRUE(down.has_value());
  EXPECT_NEAR(down->distance, 1.0f, 1e-3f);
  expectNear(down->normal, Vector3::up());
  // The ray crosses the plane at y -5 after one unit, well within its length, so the miss comes
  // from the side it approaches on.
  EXPECT_FALSE(world_.raycast({3, -6, 3}, Vector3::up(), 5).has_value());
}

TEST_F(PhysicsFixture, SphereCastFindsWhatARayWouldMiss) {
  // The post covers x 0.55 to 1.05, so a ray at x 0 passes it, while a sphere of radius 0.6 on the
  // same line clips its edge.
  box("Post", {0.8f, 0, 5}, {0.5f, 4, 0.5f});
  box("Back", {0, 0, 12}, {4, 4, 1});
  EXPECT_EQ(world_.raycast({0, 0, 0}, Vector3::forward(), 20)->transform->gameObject().name(),
            "Back");
  const auto cast = world_.sphereCast({0, 0, 0}, 0.6f, Vector3::forward(), 20);
  ASSERT_TRUE(cast.has_value());
  EXPECT_EQ(cast->transform->gameObject().name(), "Post");
  // The sphere touches the post's near corner region; it travelled less than to its face.
  EXPECT_GT(cast->distance, 4.0f);
  // The nearest edge is 0.55 to the side, so at contact the centre is sqrt(0.36 - 0.3025), about
  // 0.24, before the face at z 4.75. That gives a distance of about 4.51: distance measures the
  // centre's travel, while the point lies on the post.
  EXPECT_LT(cast->distance, 4.75f);
  EXPECT_NEAR(cast->point.z, 4.75f, 0.05f);
  // After 3 units the front of the sphere is at z 3.6, still short of the post.
  EXPECT_FALSE(world_.sphereCast({0, 0, 0}, 0.6f, Vector3::forward(), 3).has_value());
  // What the sphere overlaps where it starts is not reported, however deep it sits.
  for (const float radius : {0.1f, 0.24f, 0.3f, 0.5f}) {
    // The radii lie on both sides of the post's half-depth of 0.25, and the starts run from near
    // its front face to near its back one. With z 5 and radius 0.3, the centre travels 11.5 - 5 -
    // 0.3 = 6.2 before touching the back box.
    for (const float z : {4.8f, 5.0f, 5.2f}) {
      const auto fromInside = world_.sphereCast({0.8f, 0, z}, radius, Vector3::forward(), 20);
      ASSERT_TRUE(fromInside.has_value());
      EXPECT_EQ(fromInside->transform->gameObject().name(), "Back") << radius << " " << z;
      EXPECT_NEAR(fromInside->distance, 11.5f - z - radius, 2e-3f);
    }
  }
}

TEST_F(SightFixture, TriggersAreHitUnlessTheQueryOrTheWorldSaysOtherwise) {
  BoxCollider& zone = box("Zone", {0, 1.6f, 3}, {3, 3, 1});
  zone.setIsTrigger(true);
  const Vector3 from{0, 1.6f, 1};
  EXPECT_EQ(world_.raycast(from, Vector3::forward(), 20)->collider, &zone);
  EXPECT_EQ(
      world_.raycast(from, Vector3::forward(), 20, LayerMask::everything(), TriggerQuery::Ignore)
          ->collider,
      wall);
  // This sets the default for queries that pass no TriggerQuery. An explicit choice in the call
  // wins over it, as the last check shows.
  world_.setQueriesHitTriggers(false);
  EXPECT_EQ(world_.raycast(from, Vector3::forward(), 20)->collider, wall);
  EXPECT_EQ(world_.sphereCast(from, 0.2f, Vector3::forward(), 20)->collider, wall);
  EXPECT_EQ(
      world_.raycast(from, Vector3::forward(), 20, LayerMask::everything(), TriggerQuery::Hit)
          ->collider,
      &zone);
}

TEST_F(SightFixture, OverlapSphereListsTheCollidersItTouches) {
  std::vector<Collider*> found;
  // The wall's far face at z 5.25 is 2.25 from the centre and the target's near face at 9.5 is 2.0
  // away, so radius 2.8 touches both and radius 1 touches neither.
  EXPECT_EQ(world_.overlapSphere({0, 1.6f, 7.5f}, 2.8f, LayerMask::everything(), found), 2u);
  EXPECT_THAT(names(found), UnorderedElementsAre("Wall", "Target"));
  // The same vector is passed again without clearing it: each call replaces the earlier contents,
  // even when it finds nothing.
  world_.overlapSphere({0, 1.6f, 7.5f}, 2.8f, ~LayerMask::only(9), found);
  EXPECT_THAT(names(found), ElementsAre("Target"));
  world_.overlapSphere({0, 1.6f, 7.5f}, 1.0f, LayerMask::everything(), found);
  EXPECT_THAT(found, IsEmpty());
}

TEST_F(SightFixture, QueriesThatCannotHitAnythingReturnNothing) {
  // A direction without length, a length that is zero or negative, a NaN and a sphere without
  // radius each give an empty result instead of reaching the engine as bad input.
  EXPECT_TRUE(world_.raycastAll(kEye, Vector3::zero(), 20).empty());
  EXPECT_TRUE(world_.raycastAll(kEye, Vector3::forward(), 0).empty());
  EXPECT_TRUE(world_.raycastAll(kEye, Vector3::forward(), -5).empty());
  EXPECT_FALSE(world_.raycast({NAN, 0, 0}, Vector3::forward(), 20).has_value());
  EXPECT_FALSE(world_.sphereCast(kEye, 0, Vector3::forward(), 20).has_value());
  EXPECT_FALSE(world_.sphereCast(kEye, 0.2f, Vector3::forward(), NAN).has_value());
  // An endless ray is cut to the world's longest.
  const auto far = world_.raycastAll({0, 1.6f, 1}, Vector3::forward());
  EXPECT_EQ(far.size(), 2u);
  // At x 1.5 the line misses the target but not the wall, which reaches x 2. A ray of the greatest
  // length ends at z 4 here, before the wall's face at 4.75, and at z 6 in the next check, beyond
  // it.
  EXPECT_FALSE(world_.raycast({1.5f, 1.6f, 4 - PhysicsWorld::kMaxRayLength}, Vector3::forward()));
  EXPECT_TRUE(world_.raycast({1.5f, 1.6f, 6 - PhysicsWorld::kMaxRayLength}, Vector3::forward()));
}

TEST_F(PhysicsFixture, AColliderWithoutVolumeStaysOutWithOneMessage) {
  BoxCollider& flat = box("Flat", {0, 0, 5}, {1, 0, 1});
  GameObject& holder = object("Holder", {0, 0, 0});
  GameObject& ball = holder.addChild("Ball");
  ball.addComponent<SphereCollider>().setRadius(-1);
  GameObject& squashed = object("Squashed", {0, 0, 8});
  // The box keeps its size of 1 in each axis; the zero in the scale is what flattens it. The
  // message therefore gives both size and world scale.
  squashed.transform().setLocalScale({1, 1, 0});
  squashed.addComponent<BoxCollider>();
  EXPECT_THAT(errors(),
              ElementsAre("BoxCollider of size (1, 0, 1) on /Flat has no volume at world scale (1, "
                          "1, 1); it stays out of the physics world",
                          "SphereCollider of radius -1 on /Holder/Ball has no volume at world "
                          "scale (1, 1, 1); it stays out of the physics world",
                          "BoxCollider of size (1, 1, 1) on /Squashed has no volume at world "
                          "scale (1, 1, 0); it stays out of the physics world"));
  EXPECT_EQ(world_.colliderCount(), 0u);
  EXPECT_TRUE(world_.raycastAll({0, 0, 0}, Vector3::forward(), 20).empty());
  frames(2);
  // The colliders are still without volume after two more frames, yet the messages are not
  // repeated.
  EXPECT_EQ(errors().size(), 3u);

  // Given a size or a scale again, they come in.
  flat.setSize({1, 1, 1});
  squashed.transform().setLocalScale({1, 1, 1});
  EXPECT_THAT(names(world_.raycastAll({0, 0, 0}, Vector3::forward(), 20)),
              UnorderedElementsAre("Flat", "Squashed"));
  // The ball still has radius -1, so two of the three colliders are in the world.
  EXPECT_EQ(world_.colliderCount(), 2u);
}

}  // namespace
}  // namespace engine::physics
