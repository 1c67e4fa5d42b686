/*
 * Tests rigid bodies in a world stepped 0.02 s per frame. The fixture holds a static ground and a
 * dynamic crate above it, and the tests let time pass with frames() and compare positions, speeds,
 * trigger events and log lines with values worked out by hand. They cover falling and sleeping,
 * ignored pairs, forces, kinematic bodies, and bodies that leave the world and return.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/engine/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace engine::physics {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BodyFixture : public PhysicsFixture {
 protected:
  // The ground's top lies at y = 0, as its center is half its height below. The crate, 1 m high,
  // therefore rests with its center at y = 0.5. Only the crate gets a Rigidbody, which leaves the
  // ground static.
  BodyFixture() {
    ground = &box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    crate = &box("Crate", {0, 3, 0}, {1, 1, 1});
    body = &crate->gameObject().addComponent<Rigidbody>();
  }

  // These pointers own nothing: the objects live in the scene, so crate and body must not be used
  // after a test has destroyed the crate.
  BoxCollider* ground = nullptr;
  BoxCollider* crate = nullptr;
  Rigidbody* body = nullptr;
};

TEST_F(BodyFixture, ADynamicBodyFallsAndRestsOnStaticGround) {
  EXPECT_EQ(body->collider(), crate);
  EXPECT_EQ(crate->attachedRigidbody(), body);
  frames(10);
  // Free fall: y = 3 - g t^2 / 2 after 0.2 s, within a step's worth.
  EXPECT_NEAR(crate->transform().position().y, 3 - 0.5f * 9.81f * 0.04f, 0.05f);
  // 0.2 s of gravity gives about -1.96 m/s.
  EXPECT_LT(body->velocity().y, -1.5f);
  frames(150);
  expectNear(crate->transform().position(), {0, 0.5f, 0}, 0.02f);
  EXPECT_TRUE(body->isSleeping());
  // The resting body is still where queries find it.
  EXPECT_EQ(world_.raycast({0, 5, 0}, Vector3::down(), 10)->collider, crate);
}

// A collider made after others have gone takes the memory of their Bullet bodies: bodies that
// fell, touched the ground and slept leave nothing behind in it.
TEST_F(BodyFixture, ABodyMadeAfterOthersWentStartsAsANewOneWould) {
  BoxCollider& spinner = box("Spinner", {5, 3, 5}, {1, 1, 1});
  spinner.gameObject().addComponent<Rigidbody>();
  frames(10);
  // Kept as the reference for the second crate, which starts from the same place and falls for the
  // same ten steps.
  const Vector3 fell = crate->transform().position();
  const Vector3 speed = body->velocity();
  frames(150);
  ASSERT_TRUE(body->isSleeping());
  Destroy(crate->gameObject());
  Destroy(spinner.gameObject());
  // A frame lets the removal be carried out before new colliders are made.
  frames(1);

  BoxCollider& next = box("Next", {0, 3, 0}, {1, 1, 1});
  Rigidbody& nextBody = next.gameObject().addComponent<Rigidbody>();
  BoxCollider& wall = box("Wall", {0, 0.5f, 3}, {1, 1, 1});
  frames(10);
  // The same start and the same steps must give the same fall; a leftover velocity, contact or
  // sleep state would show up here.
  EXPECT_EQ(next.transform().position(), fell);
  EXPECT_EQ(nextBody.velocity(), speed);
  EXPECT_FALSE(nextBody.isSleeping());
  // Made where a dynamic body's memory was, a collider without a Rigidbody is static.
  EXPECT_EQ(wall.attachedRigidbody(), nullptr);
  EXPECT_EQ(world_.raycast({0, 5, 3}, Vector3::down(), 10)->collider, &wall);
  frames(150);
  EXPECT_EQ(wall.transform().position(), (Vector3{0, 0.5f, 3}));
  expectNear(next.transform().position(), {0, 0.5f, 0}, 0.02f);
}

TEST_F(BodyFixture, IgnoredPairsPassThroughEachOtherButQueriesStillHitBoth) {
  world_.ignoreCollision(*crate, *ground);
  // Asked with the two colliders swapped: the order of a pair does not matter.
  EXPECT_TRUE(world_.isCollisionIgnored(*ground, *crate));
  frames(60);
  // The ground's underside is at y = -1, so a center below it has passed through. Free fall for
  // 1.2 s covers about 7 m.
  EXPECT_LT(crate->transform().position().y, -1.0f);
  crate->transform().setPosition({0, 5, 0});
  const auto hits = world_.raycastAll({0, 10, 0}, Vector3::down(), 20);
  ASSERT_EQ(hits.size(), 2u);

  // Switched back on, the next crate to fall lands again.
  world_.ignoreCollision(*crate, *ground, false);
  EXPECT_FALSE(world_.isCollisionIgnored(*crate, *ground));
  // Drops the speed gathered while falling through the ground, about 11.8 m/s, so the crate falls
  // from y = 5 afresh.
  body->setVelocity({});
  frames(150);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
}

TEST_F(BodyFixture, IgnoringAPairThatTouchesLetsItGo) {
  frames(150);
  ASSERT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
  world_.ignoreCollision(*ground, *crate);
  // The crate may have gone to sleep on the ground, and a sleeping body would hang there although
  // its support is gone.
  body->wakeUp();
  frames(30);
  EXPECT_LT(crate->transform().position().y, 0.0f);
}

TEST_F(BodyFixture, AnIgnoredTriggerPairStaysQuietUntilSwitchedBack) {
  struct Counter : Component {
    void OnTriggerEnter(Component&) override { ++entered; }
    void OnTriggerExit(Component&) override { ++exited; }
    int entered = 0;
    int exited = 0;
  };
  // The zone spans y = 1 to 5 around the crate at y = 3. With gravity off the crate stays inside,
  // so the events below come from switching the pair and not from movement.
  BoxCollider& zone = box("Zone", {0, 3, 0}, {4, 4, 4});
  zone.setIsTrigger(true);
  Counter& counter = zone.gameObject().addComponent<Counter>();
  body->setUseGravity(false);
  world_.ignoreCollision(zone, *crate);
  frames(3);
  EXPECT_EQ(counter.entered, 0);
  world_.ignoreCollision(zone, *crate, false);
  frames(1);
  EXPECT_EQ(counter.entered, 1);
  // Ignoring a pair that already overlaps counts as leaving: the exit arrives with the next frame.
  world_.ignoreCollision(*crate, zone);
  frames(1);
  EXPECT_EQ(counter.exited, 1);
}

TEST_F(BodyFixture, IgnoringOutlivesNeitherCollider) {
  BoxCollider& other = box("Other", {5, 0, 0}, {1, 1, 1});
  world_.ignoreCollision(*crate, other);
  Destroy(other.gameObject());
  frames(1);
  // A new collider in the old one's place must not inherit its ignored pairs.
  BoxCollider& next = box("Next", {5, 0, 0}, {1, 1, 1});
  EXPECT_FALSE(world_.isCollisionIgnored(*crate, next));
  EXPECT_FALSE(world_.isCollisionIgnored(*crate, *crate));
}

TEST_F(BodyFixture, ForcesImpulsesAndSettings) {
  body->setUseGravity(false);
  // At the default mass of 1 an impulse of 2 changes the speed by 2 m/s at once, with no frame
  // needed. Over 50 frames, which is 1 s, that moves the crate 2 m.
  body->addImpulse({2, 0, 0});
  EXPECT_NEAR(body->velocity().x, 2.0f, 1e-4f);
  frames(50);
  EXPECT_NEAR(crate->transform().position().x, 2.0f, 0.05f);
  body->setVelocity({});
  body->addForce({0, 0, 50});
  frames(1);
  // A force acts for the length of the step: 50 N on 1 kg for 0.02 s gives 1 m/s.
  EXPECT_NEAR(body->velocity().z, 50 * 0.02f, 1e-3f);

  body->setVelocity({});
  body->setMass(4);
  // An impulse of 4 on a mass of 4 gives 1 m/s. Applied 0.5 m to the side along x, it also turns
  // the crate about the y axis.
  body->addImpulseAtPosition({0, 0, 4}, crate->transform().position() + Vector3{0.5f, 0, 0});
  EXPECT_NEAR(body->velocity().z, 1.0f, 1e-4f);
  EXPECT_GT(std::fabs(body->angularVelocity().y), 0.1f);

  body->setMass(0);
  body->setMass(-2);
  EXPECT_EQ(body->mass(), 4.0f);
  EXPECT_THAT(errors(), ElementsAre("Rigidbody on /Crate: a mass of 0.000000 is not above zero; "
                                    "it stays 4.000000",
                                    "Rigidbody on /Crate: a mass of -2.000000 is not above zero; "
                                    "it stays 4.000000"));
}

TEST_F(BodyFixture, AKinematicBodyFollowsItsTransformAndCarriesOthers) {
  body->setIsKinematic(true);
  frames(20);
  EXPECT_EQ(crate->transform().position(), Vector3(0, 3, 0));
  crate->transform().setPosition({0, 0.5f, 0});
  GameObject& ball = object("Ball", {0, 2, 0});
  ball.addComponent<SphereCollider>().setRadius(0.25f);
  Rigidbody& ballBody = ball.addComponent<Rigidbody>();
  frames(100);
  // The crate's top is at y = 1 and the ball's radius is 0.25, so it rests at 1.25.
  EXPECT_NEAR(ball.transform().position().y, 1.25f, 0.03f);
  // Awake, the ball would drop about 0.05 m in the five frames below if the crate stopped holding
  // it, more than the tolerance allows.
  ballBody.wakeUp();
  // A disabled body turns its collider static where it stands.
  body->setEnabled(false);
  EXPECT_EQ(crate->attachedRigidbody(), nullptr);
  frames(5);
  EXPECT_NEAR(ball.transform().position().y, 1.25f, 0.03f);
}

// Steps without a dynamic body skip Bullet's own; a kinematic body moved meanwhile must not bring
// a pose from before them into the next full step, whose made-up speed would fling what it meets.
TEST_F(BodyFixture, AKinematicBodyMovedWhileNothingWasDynamicPushesNothingAtAMadeUpSpeed) {
  body->setIsKinematic(true);
  for (int i = 1; i <= 10; ++i) {
    // One metre per frame would read as 50 m/s if an old pose were taken for the start of a step.
    crate->transform().setPosition({0, 0.5f + static_cast<float>(i), 0});
    frames(1);
  }
  frames(5);
  // The crate has ended at y = 10.5 with its top at 11, so the ball starts 1 cm inside it and
  // should only be eased up to 11.25.
  GameObject& ball = object("Ball", {0, 11.24f, 0});
  ball.addComponent<SphereCollider>().setRadius(0.25f);
  Rigidbody& ballBody = ball.addComponent<Rigidbody>();
  frames(3);
  EXPECT_LT(ballBody.velocity().magnitude(), 0.5f);
  EXPECT_NEAR(ball.transform().position().y, 11.25f, 0.03f);
}

TEST_F(BodyFixture, ABodyOnADeactivatedObjectLeavesAndComesBackMoving) {
  body->setUseGravity(false);
  body->setVelocity({0, 0, 1});
  crate->gameObject().setActive(false);
  EXPECT_FALSE(crate->inWorld());
  frames(10);
  EXPECT_EQ(crate->transform().position(), Vector3(0, 3, 0));
  crate->gameObject().setActive(true);
  frames(10);
  // The velocity of 1 m/s set before the deactivation is still there: ten frames carry the crate
  // 0.2 m.
  EXPECT_NEAR(crate->transform().position().z, 0.2f, 1e-3f);
  EXPECT_THAT(errors(), IsEmpty());
}

}  // namespace
}  // namespace engine::physics
