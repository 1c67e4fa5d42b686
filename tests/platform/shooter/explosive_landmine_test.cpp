/*
 * A mine at the origin is set off by bodies, by script or through its charge, and a damage
 * recorder nearby counts the blasts. With triggerRadius on, the mine has a trigger sphere and
 * answers to tagged bodies but not to detonateNow; with it off, there is no sphere and detonateNow
 * works. The blast itself belongs to an ExplosiveProp on the same object, which the mine adds if
 * none is there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/transform.h"
#include "platform/physics/physics_fixture.h"
#include "platform/physics/sphere_collider.h"
#include "platform/shooter/damage.h"
#include "platform/shooter/explosive_prop.h"
#include "platform/shooter/landmine.h"
#include "support/damage_recorder.h"

namespace engine::shooter {
namespace {

using physics::BoxCollider;

using Target = support::DamageRecorder;

// A mine at the origin, a bystander who counts the blasts, and a walker that can step on it: a
// body tagged "Player" with a limb collider of its own.
class LandmineTest : public physics::PhysicsFixture {
 protected:
  Landmine& mine(bool triggerRadius) {
    GameObject& object = this->object("Mine", {0, 0, 0});
    // The object stays inactive until the fields are set, so the mine comes to life with the
    // chosen mode and radius.
    object.setActive(false);
    auto& m = object.addComponent<Landmine>();
    m.triggerRadius = triggerRadius;
    m.radius = 1;
    object.setActive(true);
    bystander =
        &box("Bystander", {0, 0, 3}, {0.5f, 0.5f, 0.5f}).gameObject().addComponent<Target>();
    walker = &box("Walker", {-6, 0, 0}, {0.5f, 0.5f, 0.5f}).gameObject();
    GameObject& foot = walker->addChild("Foot");
    // The foot is 1 ahead of the walker in z. With the walker at z -1.5 its own box ends at -1.25,
    // outside the radius of 1, while the foot at -0.5 is inside.
    foot.transform().setPosition({-6, 0, 1});
    foot.addComponent<BoxCollider>().setSize({0.2f, 0.2f, 0.2f});
    frames(1);
    return m;
  }

  void walkTo(Vector3 position) {
    walker->transform().setPosition(position);
    frames(2);
  }

  Target* bystander = nullptr;
  GameObject* walker = nullptr;
};

TEST_F(LandmineTest, ATriggerRadiusGoesOffUnderATaggedBodyOnceAndIgnoresScripts) {
  Landmine& m = mine(true);
  ASSERT_TRUE(m.explosive) << "the charge is added with its defaults";
  const auto* sphere = m.gameObject().getComponent<physics::SphereCollider>();
  ASSERT_NE(sphere, nullptr);
  EXPECT_TRUE(sphere->isTrigger());
  EXPECT_FLOAT_EQ(sphere->radius(), 1);

  m.detonateNow();
  EXPECT_FALSE(m.detonated()) << "a trigger-radius mine ignores the script";
  walkTo({0, 0, -1.5f});
  EXPECT_FALSE(m.detonated()) << "an untagged body walks over it";
  // Stepping out before the tag is set makes the next walk a fresh entry.
  walkTo({-6, 0, 0});

  walker->setTag("Player");
  walkTo({0, 0, -1.5f});
  EXPECT_TRUE(m.detonated()) << "the foot, below the tagged body, stepped in";
  EXPECT_EQ(bystander->hits.size(), 1u);
  walkTo({-6, 0, 0});
  walkTo({0, 0, -1.5f});
  m.detonateNow();
  EXPECT_EQ(bystander->hits.size(), 1u);
}

TEST_F(LandmineTest, AScriptedMineGoesOffOnDetonateNowOnceAndIgnoresBodies) {
  Landmine& m = mine(false);
  EXPECT_EQ(m.gameObject().getComponent<physics::SphereCollider>(), nullptr);
  walker->setTag("Player");
  // This puts the foot exactly on the mine, so the missing detonation is not a matter of distance.
  walkTo({0, 0, -1});
  EXPECT_FALSE(m.detonated());
  m.detonateNow();
  EXPECT_TRUE(m.detonated());
  EXPECT_TRUE(m.explosive->detonated());
  m.detonateNow();
  EXPECT_EQ(bystander->hits.size(), 1u);
  EXPECT_EQ(bystander->hits[0].kind, DamageKind::Explosion);
}

TEST_F(LandmineTest, AMineSetOffByDamageIgnoresDetonateNow) {
  Landmine& m = mine(false);
  // Damage equal to the remaining hit points blows the charge, and the mine counts that as its own
  // detonation.
  m.explosive->applyDamage(m.explosive->hitPoints);
  EXPECT_TRUE(m.detonated());
  m.detonateNow();
  EXPECT_EQ(bystander->hits.size(), 1u);
}

TEST_F(LandmineTest, AChargeSetInTheSceneIsUsedAndOtherTagsCanSetItOff) {
  GameObject& object = this->object("Mine", {0, 0, 0});
  object.setActive(false);
  auto& charge = object.addComponent<ExplosiveProp>();
  charge.blastRadius = 2;
  // The charge is already on the object, so the mine adopts it and blastRadius keeps the value 2.
  auto& m = object.addComponent<Landmine>();
  m.triggerTags = {"Enemy"};
  object.setActive(true);
  EXPECT_EQ(m.explosive.get(), &charge);
  GameObject& soldier = box("Soldier", {0, 0, -4}, {0.5f, 0.5f, 0.5f}).gameObject();
  soldier.setTag("Enemy");
  frames(1);
  soldier.transform().setPosition({0, 0, 0.5f});
  frames(2);
  EXPECT_TRUE(charge.detonated());
}

}  // namespace
}  // namespace engine::shooter
