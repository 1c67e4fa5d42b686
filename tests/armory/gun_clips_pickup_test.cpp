/*
 * Checks ammunition clips from two sides: which of them a mission lays out for the guns carried,
 * and what touching one does to a gun's reserve. The first test fills a manager's clip list and
 * wakes it; the second builds a player with two guns and calls the pickup's trigger handler
 * directly. Both use the fixture's engine, its "Mission" scene and a settings store made current
 * for the whole process.
 */
#include <gtest/gtest.h>

#include <string>

#include "armory/file_handling.h"
#include "armory/gun_clips_pickup_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/engine/settings_store.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/shooter/ammo_pickup.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/weapon_rack.h"
#include "platform/shooter/weapon_unit.h"

namespace game {
namespace {

using engine::shooter::AmmoPickup;
using engine::shooter::WeaponUnit;

class GunClipsPickupTest : public ::testing::Test {
 protected:
  GunClipsPickupTest() {
    engine::Log::setEcho(false);
    engine::Paths::setCurrent(nullptr);
    engine::SettingsStore::setCurrent(&store_);
    engine::Scene& scene = engine_.scenes().replaceWithEmpty("Mission");
    engine::GameObject& catalogueObject = scene.createRoot("Catalogue");
    catalogue_ = &catalogueObject.addComponent<FileHandling>();
  }
  // The current store is a plain pointer to a member, so it is cleared before that member is
  // destroyed.
  ~GunClipsPickupTest() override { engine::SettingsStore::setCurrent(nullptr); }

  engine::SettingsStore store_;
  engine::Engine engine_;
  FileHandling* catalogue_ = nullptr;
};

TEST_F(GunClipsPickupTest, TheClipsOfCarriedGunsAreLaidOutAndOthersKeepTheirState) {
  catalogue_->ActiveWeapons = {true, false, true, false, false, false, false};
  engine::Scene& scene = engine_.scenes().activeScene();
  engine::GameObject& manager = scene.createRoot("Clips");
  // The manager stays inactive while its list is filled, because it lays the clips out on waking;
  // no frame is run before the result is read.
  manager.setActive(false);
  auto& clips = manager.addComponent<GunClipsPickupManager>();
  for (int gun = 0; gun < FileHandling::kGunCount; ++gun) {
    engine::GameObject& clip = scene.createRoot("Clip" + std::to_string(gun));
    clip.setActive(gun == 5);  // placed by the scene whatever is carried
    clips.clipsForPickup.emplace_back(&clip);
  }
  manager.setActive(true);
  std::string shown;
  for (const auto& clip : clips.clipsForPickup) {
    shown += clip->activeSelf() ? '1' : '0';
  }
  // Clips 0 and 2 are switched on for the carried guns, clip 5 keeps the active state it was given
  // although gun 5 is not carried, and the other four stay off.
  EXPECT_EQ(shown, "1010010");
}

TEST_F(GunClipsPickupTest, APickupFillsTheCarriedGunsReserveUpToItsMaximum) {
  const auto physics = engine::physics::installPhysics(engine_);
  engine::Scene& scene = engine_.scenes().activeScene();
  engine::GameObject& player = scene.createRoot("Player");
  auto& body = player.addComponent<engine::physics::SphereCollider>();
  engine::GameObject& weapons = player.addChild("Weapons");
  auto& rack = weapons.addComponent<engine::shooter::WeaponRack>();
  WeaponUnit* guns[2] = {};
  // Gun 0 is the one not carried. Both start with 100 rounds of at most 150, so gun 1 has room for
  // 50 more.
  for (int gun = 0; gun < 2; ++gun) {
    auto& unit = weapons.addChild("Gun" + std::to_string(gun)).addComponent<WeaponUnit>();
    unit.carried = gun == 1;
    unit.clipSize = 30;
    unit.ammo = 100;
    unit.maxAmmo = 150;
    rack.weapons.emplace_back(&unit);
    guns[gun] = &unit;
  }
  auto& avatar = player.addComponent<engine::shooter::PlayerAvatar>();
  avatar.weaponObject = &weapons;
  engine_.frame(1.0 / 60);

  // Each call makes a new clip and touches it with the player's collider. A clip that was taken is
  // inactive afterwards, so its active state tells whether the pickup was used.
  auto pickup = [&](int gunNumber, int rounds) -> engine::GameObject& {
    engine::GameObject& clip = scene.createRoot("Clip");
    auto& ammo = clip.addComponent<AmmoPickup>();
    ammo.gunNumber = gunNumber;
    ammo.rounds = rounds;
    ammo.OnTriggerEnter(body);
    return clip;
  };
  EXPECT_TRUE(pickup(0, 30).activeSelf());  // not carried: left lying
  EXPECT_EQ(guns[0]->ammo, 100);
  // Zero rounds stands for the gun's own clip size: 100 + 30 = 130.
  EXPECT_FALSE(pickup(1, 0).activeSelf());  // one clip of the gun
  EXPECT_EQ(guns[1]->ammo, 130);
  // 130 + 40 would be 170, so the reserve stops at 150; the clip is used up even though only 20
  // rounds fit.
  EXPECT_FALSE(pickup(1, 40).activeSelf());
  EXPECT_EQ(guns[1]->ammo, 150);
  EXPECT_TRUE(pickup(1, 40).activeSelf());  // full: left for later
  EXPECT_TRUE(pickup(7, 40).activeSelf());  // no such gun
}

}  // namespace
}  // namespace game
