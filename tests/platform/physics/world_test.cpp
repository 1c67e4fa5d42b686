/*
 * Covers the life of the physics world beside its engine and the timing of its steps.
 * installPhysics hands ownership to the caller and makes the world the current one until it is
 * destroyed, while colliders and bodies belong to the scene and may outlive it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine::physics {
namespace {

TEST(PhysicsWorldTest, OneWorldPerEngineThatMayGoBeforeItsObjects) {
  Log::setEcho(false);
  Engine engine;
  EXPECT_FALSE(PhysicsWorld::exists());
  std::unique_ptr<PhysicsWorld> world = installPhysics(engine);
  ASSERT_TRUE(PhysicsWorld::exists());
  EXPECT_EQ(&PhysicsWorld::current(), world.get());

  Scene& scene = engine.scenes().replaceWithEmpty("World");
  GameObject& crate = scene.createRoot("Crate");
  BoxCollider& box = crate.addComponent<BoxCollider>();
  Rigidbody& body = crate.addComponent<Rigidbody>();
  EXPECT_TRUE(box.inWorld());
  EXPECT_EQ(world->colliderCount(), 1u);

  // The collider and the body are still alive here, so the world has to detach them as it goes, or
  // they would keep pointing at it.
  world.reset();
  EXPECT_FALSE(PhysicsWorld::exists());
  EXPECT_FALSE(box.inWorld());
  // The objects carry on without physics.
  crate.setActive(false);
  // Reactivation is when a collider would join a world. With none present, this and the force
  // below must pass without effect.
  crate.setActive(true);
  body.addForce({0, 1, 0});
  engine.frame(0.02);
  EXPECT_EQ(crate.transform().position(), Vector3(0, 0, 0));

  // A new world takes the colliders that go live from then on.
  world = installPhysics(engine);
  GameObject& other = scene.createRoot("Other");
  other.addComponent<BoxCollider>();
  // The count is 1, not 2: the crate was already active when the new world arrived and is not
  // picked up.
  EXPECT_EQ(world->colliderCount(), 1u);
}

TEST(PhysicsWorldTest, StepsRunInTheFixedStepsAfterFixedUpdate) {
  Log::setEcho(false);
  Engine engine;
  const auto world = installPhysics(engine);
  Scene& scene = engine.scenes().replaceWithEmpty("World");
  GameObject& ball = scene.createRoot("Ball");
  ball.addComponent<BoxCollider>();
  Rigidbody& body = ball.addComponent<Rigidbody>();
  world->setGravity({0, 0, 0});
  body.setVelocity({1, 0, 0});
  // 0.1 s of frames is five fixed steps of 0.02 s.
  for (int i = 0; i < 6; ++i) {
    // Six frames of 1/60 s make 0.1 s. Without gravity, five steps of 0.02 s at speed 1 move the
    // ball by 0.1, whatever the frame length.
    engine.frame(1.0 / 60.0);
  }
  EXPECT_NEAR(ball.transform().position().x, 0.1f, 1e-4f);
  world->setGravity({0, -10, 0});
  EXPECT_EQ(world->gravity(), Vector3(0, -10, 0));
  engine.frame(0.02);
  // One step under the new gravity: -10 * 0.02 = -0.2.
  EXPECT_NEAR(body.velocity().y, -0.2f, 1e-4f);
}

}  // namespace
}  // namespace engine::physics
