/*
 * Props are blown up by damage, by a direct call, by a neighbour's blast or by a fuse, and the
 * tests check what the blast does around them. Recorders placed at known distances hold the hits
 * they received, which gives the amount, direction and blame to compare. Damage, chain reactions
 * and the swap of wreck and model are complete when detonate returns, so most tests read them
 * without a frame; pushes, fuses, removal and the visual effect need frames of 0.02 s. The second
 * fixture builds on the first and looks for the effect object among the scene's roots.
 */
#include "platform/shooter/explosive_prop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/transform.h"
#include "platform/physics/physics_fixture.h"
#include "platform/physics/rigidbody.h"
#include "platform/shooter/blast_effect.h"
#include "platform/shooter/damage.h"
#include "support/damage_recorder.h"

namespace engine::shooter {
namespace {

using physics::BoxCollider;

using Target = support::DamageRecorder;

// A barrel at the origin (blast radius 5, 150 damage, three quarters lost at the edge) with a
// wreck to show and a model to hide, and targets around it.
class ExplosivePropTest : public physics::PhysicsFixture {
 protected:
  ExplosivePropTest() {
    BoxCollider& shell = box("Barrel", {0, 0, 0}, {1, 1, 1});
    renderer = &shell.gameObject().addComponent<MeshRenderer>();
    barrel = &shell.gameObject().addComponent<ExplosiveProp>();
    barrel->blastRadius = 5;
    barrel->blastDamage = 150;
    barrel->falloff = 0.75f;
    wreck = &object("Wreck", {});
    wreck->setActive(false);
    model = &object("Model", {});
    // The two lists are opposite: wreck starts inactive and is shown by the blast, model starts
    // active and is hidden by it.
    barrel->showOnDetonate = {wreck};
    barrel->hideOnDetonate = {model};
  }

  Target& target(std::string name, Vector3 position) {
    return box(std::move(name), position, {0.5f, 0.5f, 0.5f}).gameObject().addComponent<Target>();
  }

  ExplosiveProp* barrel = nullptr;
  MeshRenderer* renderer = nullptr;
  GameObject* wreck = nullptr;
  GameObject* model = nullptr;
};

TEST_F(ExplosivePropTest, DamageTakesHitPointsOffAndTheHitThatEndsThemDetonatesOnce) {
  Target& near = target("Near", {2, 0, 0});
  barrel->hitPoints = 100;
  barrel->applyDamage(60);
  EXPECT_FALSE(barrel->detonated());
  EXPECT_FLOAT_EQ(barrel->hitPoints, 40);
  EXPECT_TRUE(near.hits.empty());

  GameObject& shooter = object("Shooter", {});
  DamageInfo hit;
  // The earlier 60 left 40, so this hit brings the hit points to exactly zero, which is enough to
  // detonate.
  hit.amount = 40;
  hit.attacker = &shooter;
  barrel->ApplyDamage(hit);
  EXPECT_TRUE(barrel->detonated());
  EXPECT_TRUE(barrel->isDead());
  ASSERT_EQ(near.hits.size(), 1u);
  EXPECT_EQ(near.hits[0].attacker.get(), &shooter) << "the one who set it off is blamed";

  barrel->applyDamage(500);
  barrel->detonate();
  EXPECT_EQ(near.hits.size(), 1u) << "a prop blows once";
}

TEST_F(ExplosivePropTest, AHitThatLeavesHitPointsDoesNotBlow) {
  // 600 less 500 leaves 100, so nothing about the prop may change yet.
  barrel->hitPoints = 600;
  barrel->applyDamage(500);
  EXPECT_FALSE(barrel->detonated());
  EXPECT_FALSE(wreck->activeSelf());
  EXPECT_TRUE(model->activeSelf());
}

TEST_F(ExplosivePropTest, TheBlastHurtsWithinItsRadiusOnlyFallingOffWithDistance) {
  struct Case {
    Vector3 position;
    std::size_t hits;
    float amount;
  };
  // Damage falls linearly with the distance to the target's centre: at 2 it is 150 * (1 - 0.3) =
  // 105 and at 4 it is 150 * (1 - 0.6) = 60. The other two boxes lie wholly outside the radius of
  // 5, the nearer one starting at 5.75.
  const std::vector<Case> cases = {
      {{0, 0, 2}, 1, 150 * (1 - 0.75f * 2 / 5)},
      {{-4, 0, 0}, 1, 150 * (1 - 0.75f * 4 / 5)},
      {{0, 0, 7}, 0, 0},
      {{6, 0, 0}, 0, 0},
  };
  std::vector<Target*> targets;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    targets.push_back(&target("Target" + std::to_string(i), cases[i].position));
  }
  barrel->detonate();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    // A wrong count ends the test here, before hits[0] is read from an empty list.
    ASSERT_EQ(targets[i]->hits.size(), cases[i].hits);
    if (cases[i].hits > 0) {
      const DamageInfo& hit = targets[i]->hits[0];
      EXPECT_NEAR(hit.amount, cases[i].amount, 1e-3f);
      EXPECT_EQ(hit.kind, DamageKind::Explosion);
      physics::expectNear(hit.direction, cases[i].position.normalized());
      EXPECT_GT(hit.force, 0);
    }
  }
}

TEST_F(ExplosivePropTest, ATargetWithManyCollidersIsHurtOnceByItsNearest) {
  Target& soldier = target("Soldier", {0, 0, 4});
  GameObject& head = soldier.gameObject().addChild("Head");
  // This is a world position, so the head is 2 from the barrel while the body's own box is 4 away.
  head.transform().setPosition({0, 0, 2});
  head.addComponent<BoxCollider>().setSize({0.3f, 0.3f, 0.3f});
  barrel->detonate();
  ASSERT_EQ(soldier.hits.size(), 1u);
  // The head's distance gives 105; the body's would give 60, and counting both colliders would
  // give two hits.
  EXPECT_NEAR(soldier.hits[0].amount, 150 * (1 - 0.75f * 2 / 5), 1e-3f);
}

TEST_F(ExplosivePropTest, DetonationShowsTheWreckAndStopsTheIntactProp) {
  barrel->detonate();
  EXPECT_TRUE(wreck->activeSelf());
  EXPECT_FALSE(model->activeSelf());
  EXPECT_FALSE(renderer->enabled());
  EXPECT_FALSE(barrel->gameObject().getComponent<BoxCollider>()->enabled());
  // The object itself stays active, with just its renderer and collider switched off.
  EXPECT_TRUE(barrel->gameObject().activeSelf());
}

TEST_F(ExplosivePropTest, PropsInTheRadiusGoOffInTurn) {
  auto prop = [this](std::string name, Vector3 position, float hitPoints) -> ExplosiveProp& {
    auto& p = box(std::move(name), position, {1, 1, 1}).gameObject().addComponent<ExplosiveProp>();
    p.hitPoints = hitPoints;
    p.blastRadius = 5;
    return p;
  };
  // The props stand 4 apart, inside a radius of 5, but two steps make 8, outside it. So the barrel
  // reaches the second, the second reaches the third, and the recorder at 12 is reached by the
  // third alone.
  ExplosiveProp& second = prop("Second", {4, 0, 0}, 10);
  ExplosiveProp& third = prop("Third", {8, 0, 0}, 10);
  ExplosiveProp& tough = prop("Tough", {0, 0, -3}, 1000);
  ExplosiveProp& distant = prop("Distant", {0, 0, -20}, 1);
  Target& beyond = target("Beyond", {12, 0, 0});
  barrel->detonate();
  EXPECT_TRUE(second.detonated());
  EXPECT_TRUE(third.detonated()) << "set off by the second";
  EXPECT_FALSE(tough.detonated());
  // At distance 3 the barrel's blast costs it 82.5 of 1000 hit points, so it is hurt but survives.
  EXPECT_LT(tough.hitPoints, 1000);
  EXPECT_FALSE(distant.detonated());
  EXPECT_EQ(beyond.hits.size(), 1u) << "reached by the third only";
}

TEST_F(ExplosivePropTest, TheBlastPushesRigidBodiesAway) {
  BoxCollider& crate = box("Crate", {3, 0, 0}, {1, 1, 1});
  auto& body = crate.gameObject().addComponent<physics::Rigidbody>();
  // Without gravity the blast is what sets the crate moving.
  body.setUseGravity(false);
  barrel->detonate();
  frames(1);
  EXPECT_GT(body.velocity().x, 1);
  EXPECT_NEAR(body.velocity().z, 0, 0.05f);
}

TEST_F(ExplosivePropTest, AFuseSetsItOffByItselfAndTheObjectIsRemovedAfterwards) {
  GameObject& grenade = object("Grenade", {0, 0, 20});
  auto& fused = grenade.addComponent<ExplosiveProp>();
  fused.fuseTime = 0.5f;
  fused.removeAfter = 1;
  // The handle turns false once the object is destroyed, so the removal can be checked without
  // touching the object.
  Handle<GameObject> handle = &grenade;
  // 24 frames are 0.48 s, just short of the fuse; three more make 0.54 s.
  frames(24);
  EXPECT_FALSE(fused.detonated());
  frames(3);
  EXPECT_TRUE(fused.detonated());
  // removeAfter counts from the detonation, not from the start: the grenade is still there after
  // 75 frames (1.5 s) and gone by 79 (1.58 s).
  frames(48);
  EXPECT_TRUE(handle);
  frames(4);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(barrel->detonated());
}

}  // namespace
}  // namespace engine::shooter

namespace engine::shooter {
namespace {

class BlastEffectTest : public ExplosivePropTest {
 protected:
  // Looks for a root that has both the name and the component, and returns null when there is
  // none, which is how the tests see that the effect is absent or over.
  GameObject* blast() const {
    for (const auto& root : scene_.roots()) {
      if (root->name() == "Blast" && root->getComponent<BlastEffect>() != nullptr) {
        return root.get();
      }
    }
    return nullptr;
  }
};

TEST_F(BlastEffectTest, ADetonationShowsFireSmokeAndDebrisThatLandAndAreGone) {
  // The barrel is raised to 1 so that debris resting at the height of the prop can be told from
  // debris falling to zero.
  barrel->transform().setPosition({0, 1, 0});
  barrel->detonate();
  GameObject* effect = blast();
  ASSERT_NE(effect, nullptr);
  frames(10);  // 0.2 s: the fireball is at its largest around now
  const Transform* fire = effect->transform().find("Fireball");
  ASSERT_NE(fire, nullptr);
  EXPECT_GT(fire->localScale().x, 0.5f);
  frames(90);  // 2 s: every bit of debris has landed
  int landed = 0;
  for (std::size_t i = 0; i < effect->transform().childCount(); ++i) {
    const GameObject& piece = effect->transform().getChild(i).gameObject();
    // rfind with position 0 matches at the start of the name only, so it is a prefix test that
    // passes over the fireball and other pieces.
    if (piece.name().rfind("Debris", 0) == 0) {
      EXPECT_NEAR(piece.transform().position().y, 1, 1e-4f);
      const Vector3 at = piece.transform().position();
      EXPECT_GT(std::hypot(at.x, at.z), 1.0f);
      ++landed;
    }
  }
  // The count also proves that the checks in the loop ran for the full set of debris.
  EXPECT_EQ(landed, BlastEffect::kDebris);
  // The total is now 210 frames, or 4.2 s.
  frames(110);  // past its lifetime of 4 s
  EXPECT_EQ(blast(), nullptr);
}

TEST_F(BlastEffectTest, APropThatIsNotSeenBlowingShowsNoEffect) {
  barrel->showBlast = false;
  barrel->detonate();
  EXPECT_EQ(blast(), nullptr);
}

}  // namespace
}  // namespace engine::shooter
