#include "platform/physics/character_body.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "physics_fixture.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/transform.h"
#include "platform/physics/capsule_collider.h"

namespace engine::physics {
namespace {

using ::testing::ElementsAre;

constexpr float kRadius = 0.4f;
constexpr float kHeight = 1.8f;
constexpr float kSkin = 0.02f;
// Capsule center of a body standing on the ground (top at y = 0).
constexpr float kStandingY = kHeight / 2 + kSkin;

class CharacterFixture : public PhysicsFixture {
 protected:
  CharacterFixture() {
    box("Ground", {0, -0.5f, 0}, {60, 1, 60});
    GameObject& player = object("Player", {0, kStandingY, 0});
    capsule = &player.addComponent<CapsuleCollider>();
    capsule->setRadius(kRadius);
    capsule->setHeight(kHeight);
    body = &player.addComponent<CharacterBody>();
  }

  Vector3 position() const { return body->transform().position(); }

  // A ramp rising along +X from the ground at x = `foot`, `degrees` steep, 6 wide in Z.
  void ramp(std::string name, float foot, float degrees) {
    const float angle = degrees * Mathf::Deg2Rad;
    const Vector3 along{std::cos(angle), std::sin(angle), 0};
    const Vector3 up{-std::sin(angle), std::cos(angle), 0};
    const float length = 10;
    const Vector3 topCenter = Vector3{foot, 0, 0} + along * (length / 2);
    BoxCollider& slope = box(std::move(name), topCenter - up * 0.5f, {length, 1, 6});
    slope.transform().setRotation(Quaternion::FromToRotation(Vector3::right(), along));
  }

  // Walks for `seconds` at `velocity`.
  void walk(Vector3 velocity, float seconds) {
    body->setMoveVelocity(velocity);
    frames(static_cast<int>(std::lround(seconds / kStep)));
    body->setMoveVelocity({});
  }

  CapsuleCollider* capsule = nullptr;
  CharacterBody* body = nullptr;
};

TEST_F(CharacterFixture, WalksOnFlatGroundAtTheRequestedVelocity) {
  frames(5);
  EXPECT_TRUE(body->isGrounded());
  EXPECT_FALSE(body->takeLanding().has_value());
  walk({3, 7, 0}, 1);
  expectNear(position(), {3, kStandingY, 0}, 0.01f);
  expectNear(body->velocity(), {3, 0, 0}, 0.01f);
  EXPECT_TRUE(body->isGrounded());
  EXPECT_EQ(body->collisionFlags(), CharacterBody::kBelow);
  frames(5);
  expectNear(position(), {3, kStandingY, 0}, 0.01f);
}

TEST_F(CharacterFixture, AWallStopsTheBodyAndItSlidesAlongIt) {
  box("Wall", {3, 1.5f, 0}, {0.5f, 3, 20});
  walk({3, 0, 0}, 2);
  // The wall's face is at x = 2.75; the capsule stops a skin short of it.
  EXPECT_NEAR(position().x, 2.75f - kRadius - kSkin, 0.01f);
  EXPECT_NEAR(position().y, kStandingY, 0.01f);
  EXPECT_NE(body->collisionFlags() & CharacterBody::kSides, 0);
  walk({3, 0, 3}, 1);
  EXPECT_NEAR(position().x, 2.75f - kRadius - kSkin, 0.01f);
  EXPECT_NEAR(position().z, 3.0f, 0.05f);
}

TEST_F(CharacterFixture, WalksUpAWalkableSlopeAndStandsOnIt) {
  ramp("Ramp", 2, 30);
  walk({2, 0, 0}, 3);
  const Vector3 onSlope = position();
  EXPECT_NEAR(onSlope.x, 6.0f, 0.1f);
  // Risen with the slope: tan 30 per metre past its foot.
  EXPECT_NEAR(onSlope.y - kStandingY, (onSlope.x - 2) * std::tan(30 * Mathf::Deg2Rad), 0.1f);
  EXPECT_TRUE(body->isGrounded());
  frames(100);
  expectNear(position(), onSlope, 1e-3f);
  // And back down without leaving the ground.
  body->setMoveVelocity({-2, 0, 0});
  for (int i = 0; i < 130; ++i) {
    frames(1);
    EXPECT_TRUE(body->isGrounded()) << i;
  }
  EXPECT_NEAR(position().y, kStandingY, 0.01f);
}

TEST_F(CharacterFixture, ASlopeSteeperThanTheLimitBlocksLikeAWall) {
  ramp("Cliff", 2, 60);
  walk({2, 0, 0}, 3);
  EXPECT_LT(position().x, 2.0f);
  EXPECT_NEAR(position().y, kStandingY, 0.01f);
  EXPECT_TRUE(body->isGrounded());
  body->setSlopeLimit(65);
  walk({2, 0, 0}, 2);
  EXPECT_GT(position().y, kStandingY + 1.0f);
}

TEST_F(CharacterFixture, ClimbsStepsUpToTheStepOffset) {
  box("Low", {3, 0.125f, 0}, {2, 0.25f, 6});
  box("High", {8, 0.3f, 0}, {2, 0.6f, 6});
  walk({2, 0, 0}, 2);
  EXPECT_GT(position().x, 3.0f);
  EXPECT_NEAR(position().y, kStandingY + 0.25f, 0.01f);
  walk({2, 0, 0}, 2);
  // The 0.6 block is past the step offset of 0.3: it stops the body at its face.
  EXPECT_NEAR(position().x, 7.0f - kRadius - kSkin, 0.02f);
  EXPECT_NEAR(position().y, kStandingY, 0.01f);
}

// A low wall: a jump whose feet stay below its top meets the rim but neither lands on
// it nor goes over, whatever the run-up; a jump that clears the top does go over.
TEST_F(CharacterFixture, AJumpAgainstAWallTallerThanItReachesNeverLandsOnItsRim) {
  box("LowWall", {3, 0.5f, 0}, {0.4f, 1, 40});
  for (const Vector3 runUp : {Vector3{3, 0, 0}, Vector3{6, 0, 0}, Vector3{4, 0, 1.5f}}) {
    body->transform().setPosition({0, kStandingY, 0});
    frames(2);
    body->setMoveVelocity(runUp);
    for (int jump = 0; jump < 6; ++jump) {
      frames(20);
      body->jump(3.9f);
    }
    frames(60);
    EXPECT_LT(position().x, 3 - 0.2f - kRadius) << runUp.x << " " << runUp.z;
    EXPECT_NEAR(position().y, kStandingY, 0.01f) << runUp.x << " " << runUp.z;
  }
  body->transform().setPosition({0, kStandingY, 0});
  frames(2);
  body->setMoveVelocity({3, 0, 0});
  frames(20);
  body->jump(6.5f);
  frames(90);
  EXPECT_GT(position().x, 3 + 0.2f + kRadius);
}

TEST_F(CharacterFixture, FallsUnderGravityAndReportsTheDistanceOnce) {
  body->transform().setPosition({0, kStandingY + 5, 0});
  frames(10);
  EXPECT_FALSE(body->isGrounded());
  EXPECT_LT(body->verticalSpeed(), -1.5f);
  EXPECT_GT(body->fallDistance(), 0.1f);
  EXPECT_FALSE(body->takeLanding().has_value());
  frames(100);
  EXPECT_TRUE(body->isGrounded());
  EXPECT_NEAR(position().y, kStandingY, 0.01f);
  const std::optional<float> landing = body->takeLanding();
  ASSERT_TRUE(landing.has_value());
  EXPECT_NEAR(*landing, 5.0f, 0.03f);
  EXPECT_FALSE(body->takeLanding().has_value());
  EXPECT_EQ(body->fallDistance(), 0.0f);
}

TEST_F(CharacterFixture, WalkingOffALedgeFallsFromItsHeight) {
  box("Ledge", {0, 1.5f, 0}, {4, 3, 4});
  body->transform().setPosition({0, 3 + kStandingY, 0});
  frames(3);
  ASSERT_TRUE(body->isGrounded());
  walk({3, 0, 0}, 2);
  EXPECT_NEAR(position().y, kStandingY, 0.01f);
  // Counted from where the body left the ground: the capsule's round bottom rolls a little way
  // down the edge before it lets go.
  const std::optional<float> landing = body->takeLanding();
  ASSERT_TRUE(landing.has_value());
  EXPECT_NEAR(*landing, 3.0f, 0.1f);
}

TEST_F(CharacterFixture, JumpsAndLandsWhereItLeft) {
  frames(2);
  EXPECT_TRUE(body->jump(5));
  frames(1);
  EXPECT_FALSE(body->isGrounded());
  EXPECT_FALSE(body->jump(5));
  float apex = 0;
  for (int i = 0; i < 100 && !body->isGrounded(); ++i) {
    apex = std::max(apex, position().y - kStandingY);
    frames(1);
  }
  EXPECT_TRUE(body->isGrounded());
  // v^2 / 2g = 1.27, less what the fixed step loses.
  EXPECT_NEAR(apex, 25 / (2 * 9.81f), 0.06f);
  EXPECT_NEAR(*body->takeLanding(), apex, 0.06f);
  EXPECT_NEAR(position().y, kStandingY, 0.01f);
}

TEST_F(CharacterFixture, ACeilingStopsAJump) {
  box("Ceiling", {0, 2.55f, 0}, {6, 0.5f, 6});
  frames(2);
  body->jump(8);
  float apex = 0;
  bool bumped = false;
  for (int i = 0; i < 100; ++i) {
    frames(1);
    apex = std::max(apex, position().y);
    bumped = bumped || (body->collisionFlags() & CharacterBody::kAbove) != 0;
  }
  EXPECT_TRUE(bumped);
  EXPECT_NEAR(apex, 2.3f - kHeight / 2 - kSkin, 0.02f);
  EXPECT_TRUE(body->isGrounded());
}

TEST_F(CharacterFixture, CrouchesUnderALowCeilingAndStandsOnlyInTheOpen) {
  box("Ceiling", {5, 1.75f, 0}, {4, 0.5f, 6});
  frames(2);
  EXPECT_TRUE(body->setHeight(1.0f));
  // The feet stay on the ground: the center drops by half the change.
  EXPECT_NEAR(position().y, 0.5f + kSkin, 1e-3f);
  EXPECT_EQ(capsule->height(), 1.0f);
  walk({2, 0, 0}, 2.5f);
  ASSERT_NEAR(position().x, 5.0f, 0.05f);
  EXPECT_FALSE(body->setHeight(kHeight));
  EXPECT_EQ(body->height(), 1.0f);
  EXPECT_TRUE(body->setHeight(0.6f));
  EXPECT_TRUE(body->setHeight(1.0f));
  walk({2, 0, 0}, 2);
  EXPECT_TRUE(body->setHeight(kHeight));
  EXPECT_NEAR(position().y, kStandingY, 1e-3f);
  frames(5);
  EXPECT_NEAR(position().y, kStandingY, 0.01f);
  EXPECT_TRUE(body->isGrounded());

  EXPECT_FALSE(body->setHeight(0));
  EXPECT_THAT(errors(), ElementsAre("CharacterBody on /Player: a height of 0.000000 is not above "
                                    "zero; the height stays 1.800000"));
}

TEST_F(CharacterFixture, ABodyInsideSomethingIsPushedOut) {
  // Put half a metre into the floor, it comes up to stand on it.
  body->transform().setPosition({0, kStandingY - 0.5f, 0});
  frames(1);
  EXPECT_NEAR(position().y, kStandingY, 0.01f);
  EXPECT_TRUE(body->isGrounded());
  // A wall moved into its side shoves it aside.
  BoxCollider& wall = box("Wall", {0.5f, 1.5f, 0}, {0.5f, 3, 4});
  frames(1);
  EXPECT_NEAR(position().x, 0.25f - kRadius - kSkin, 0.01f);
  EXPECT_NEAR(position().y, kStandingY, 0.01f);
  // An ignored one does not.
  wall.transform().setPosition({-0.5f, 1.5f, 0});
  world_.ignoreCollision(wall, *capsule);
  const Vector3 before = position();
  frames(2);
  expectNear(position(), before, 1e-4f);
}

TEST_F(CharacterFixture, PassesThroughAColliderItIgnores) {
  BoxCollider& door = box("Door", {3, 1.5f, 0}, {0.5f, 3, 6});
  world_.ignoreCollision(*capsule, door);
  walk({3, 0, 0}, 2);
  EXPECT_NEAR(position().x, 6.0f, 0.02f);
  // Rays still see both.
  EXPECT_EQ(world_.raycastAll({-1, 1, 0}, Vector3::right(), 20).size(), 2u);
}

TEST_F(CharacterFixture, ABodyWithoutACapsuleSaysSoAndStays) {
  GameObject& ghost = object("Ghost", {0, 5, 0});
  CharacterBody& lone = ghost.addComponent<CharacterBody>();
  lone.setMoveVelocity({1, 0, 0});
  frames(10);
  EXPECT_EQ(ghost.transform().position(), Vector3(0, 5, 0));
  EXPECT_FALSE(lone.setHeight(1));
  EXPECT_THAT(errors(), ElementsAre("CharacterBody on /Ghost needs a CapsuleCollider on the same "
                                    "object; it stays where it is"));
}

}  // namespace
}  // namespace engine::physics
