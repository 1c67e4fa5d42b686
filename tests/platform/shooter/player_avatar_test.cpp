/*
 * Drives the player avatar through real engine frames and checks what damage, healing, death, the
 * pause flag and the use ray do to it and to its neighbours. The avatar tests share a hidden death
 * screen, and the use tests add a hook that decides which objects obey. Input is set first and
 * takes effect when a frame runs, whereas damage and healing are called directly and checked at
 * once. Hooks, log and input are reset by the fixture, so exact counts hold per test.
 */
#include "platform/shooter/player_avatar.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/audio/audio_source.h"
#include "platform/shooter/weapon_rack.h"
#include "player_fixture.h"

namespace engine::shooter {
namespace {

DamageInfo hit(float amount) {
  DamageInfo damage;
  damage.amount = amount;
  damage.direction = Vector3::back();
  return damage;
}

class PlayerAvatarTest : public PlayerFixture {
 protected:
  // The screen is hidden before the first frame, so finding it active later means the avatar
  // showed it.
  PlayerAvatarTest() {
    screen_ = &scene_.createRoot("DeathScreen");
    screen_->setActive(false);
    avatar_->deathScreen = screen_;
    frames(1);
  }

  GameObject* screen_ = nullptr;
};

struct HealCase {
  float hitPoints;
  float amount;
  float expected;
};

TEST_F(PlayerAvatarTest, HealingRaisesHitPointsUpToTheMaximumButNotBelowOne) {
  const HealCase cases[] = {
      {0.5f, 25, 0.5f},                                              // below 1: nothing
      {0.99f, 25, 0.99f}, {1, 25, 26}, {30, 25, 55}, {90, 25, 100},  // capped
      {100, 25, 100},
  };
  // One avatar serves all rows; writing hitPoints directly gives each row its own start, so 90 +
  // 25 is capped at 100 whatever ran before.
  for (const HealCase& c : cases) {
    avatar_->hitPoints = c.hitPoints;
    avatar_->heal(c.amount, false);
    EXPECT_FLOAT_EQ(avatar_->hitPoints, c.expected) << "from " << c.hitPoints;
  }
  avatar_->hitPoints = 50;
  avatar_->heal(-10, false);
  EXPECT_EQ(avatar_->hitPoints, 50);
  EXPECT_EQ(Log::count("PlayerAvatar.heal: an amount of -10 heals nothing"), 1u);
}

TEST_F(PlayerAvatarTest, EachHitVibratesOnceOnlyWhileTheGameSaysVibrationIsOn) {
  avatar_->ApplyDamage(hit(5));
  EXPECT_EQ(vibrator_.pulses(), 0) << "no hook: no vibration";

  bool on = false;
  // The hook captures the flag by reference and is asked at each hit, so flipping the flag below
  // needs no new hook.
  ShooterHooks::current().vibrationOn = [&on] { return on; };
  avatar_->ApplyDamage(hit(5));
  EXPECT_EQ(vibrator_.pulses(), 0);

  on = true;
  avatar_->ApplyDamage(hit(5));
  avatar_->ApplyDamage(hit(5));
  EXPECT_EQ(vibrator_.pulses(), 2);
  // A hit that takes nothing does not count.
  avatar_->ApplyDamage(hit(0));
  EXPECT_EQ(vibrator_.pulses(), 2);
  // Four hits of 5 take 100 down to 80: damage lands whether or not the vibrator runs.
  EXPECT_FLOAT_EQ(avatar_->hitPoints, 80);
}

TEST_F(PlayerAvatarTest, TheFirstHitToZeroKillsOnceAndShowsTheDeathScreen) {
  ShooterHooks::current().vibrationOn = [] { return true; };
  avatar_->ApplyDamage(hit(60));
  EXPECT_FALSE(avatar_->isDead());
  EXPECT_FALSE(screen_->activeSelf());
  // The first hit left 40, so this one lands exactly on zero, which already counts as death.
  avatar_->ApplyDamage(hit(40));
  EXPECT_TRUE(avatar_->isDead());
  EXPECT_TRUE(screen_->activeSelf());
  EXPECT_EQ(avatar_->hitPoints, 0);
  EXPECT_EQ(vibrator_.pulses(), 2);

  // The dead take no more hits: the screen is not shown again, nothing vibrates.
  screen_->setActive(false);
  avatar_->ApplyDamage(hit(10));
  EXPECT_FALSE(screen_->activeSelf());
  EXPECT_EQ(vibrator_.pulses(), 2);
  EXPECT_EQ(avatar_->hitPoints, 0);
  avatar_->heal(50, false);
  EXPECT_EQ(avatar_->hitPoints, 0);
}

TEST_F(PlayerAvatarTest, TheDeadNeitherMoveNorAim) {
  hold(InputNames::kFire2);
  frames(1);
  EXPECT_TRUE(avatar_->zoomed());
  // Fire2 stays held throughout, so the zoom can end only through the death, not through a
  // release.
  avatar_->ApplyDamage(hit(200));
  stick(0, 1);
  seconds(1);
  EXPECT_FALSE(avatar_->zoomed());
  EXPECT_NEAR(position().z, 0, 0.01f);
  EXPECT_EQ(bindings_->moveAxes(), Vector2{});
}

TEST_F(PlayerAvatarTest, PausedControlsReadAsReleased) {
  stick(0, 1);
  frames(1);
  EXPECT_EQ(bindings_->moveY(), 1);
  avatar_->paused = true;
  // No frame runs after the flag is set: the bindings look at the pause when they are read.
  EXPECT_EQ(bindings_->moveY(), 0);
}

TEST_F(PlayerAvatarTest, WithoutADeathScreenTheDeathIsLogged) {
  avatar_->deathScreen.reset();
  avatar_->ApplyDamage(hit(100));
  EXPECT_TRUE(avatar_->isDead());
  EXPECT_EQ(Log::count("PlayerAvatar on /PlayerRoot/Player: no death screen to show"), 1u);
}

TEST_F(PlayerAvatarTest, TheControlsWorkTheWeaponRackOfTheWeaponObject) {
  GameObject& weapon = pivot_->addChild("Weapon");
  auto& rack = weapon.addChild("Rack").addComponent<WeaponRack>();
  avatar_->weaponObject = &weapon;
  // The constructor's frame has already run without a weapon, so Start is called by hand to find
  // the rack, which sits on a child of the weapon object.
  avatar_->Start();
  ASSERT_EQ(avatar_->weaponRack(), &rack);

  hold(InputNames::kFire1);
  hold(InputNames::kFire2);
  frames(1);
  EXPECT_TRUE(rack.fireHeld());
  EXPECT_TRUE(rack.aiming());
  hold(InputNames::kFire1, false);
  hold(InputNames::kFire2, false);
  frames(1);
  EXPECT_FALSE(rack.fireHeld());
  EXPECT_FALSE(rack.aiming());

  // Death lets go of the trigger.
  hold(InputNames::kFire1);
  frames(1);
  avatar_->ApplyDamage(hit(100));
  // Checked before any frame, so the release happens within ApplyDamage; the later check shows
  // that the still-held button does not pull the trigger again.
  EXPECT_FALSE(rack.fireHeld());
  frames(1);
  EXPECT_FALSE(rack.fireHeld());
}

// A soldier as the game's brain describes one to the use hook.
class SoldierStandIn : public Component {
 public:
  // The defaults satisfy the hook, so a test can spoil one condition at a time.
  int factionNum = 1;
  bool followOnUse = true;
  int commands = 0;
  void CommandNPC() { ++commands; }
};

// Keeps two counts apart: seen_ rises whenever the ray hands an object to the hook, commands only
// when a soldier accepts. A miss can thus be told from a refusal.
class UseRayTest : public PlayerAvatarTest {
 protected:
  UseRayTest() {
    // The game's hook: a friendly soldier that follows on use, and whose brain is on, is
    // commanded.
    ShooterHooks::current().useSoldier = [this](GameObject& object) {
      ++seen_;
      // The ray meets the collider on the child "Body" while the soldier component is on its
      // parent, hence the upward lookup; a crate yields null and is refused.
      SoldierStandIn* soldier = object.getComponentInParent<SoldierStandIn>();
      if (soldier == nullptr || !soldier->enabled() || soldier->factionNum != 1 ||
          !soldier->followOnUse) {
        return false;
      }
      soldier->CommandNPC();
      return true;
    };
  }

  SoldierStandIn& soldier(Vector3 at) {
    GameObject& o = scene_.createRoot("Soldier");
    o.transform().setPosition(at);
    auto& body = o.addChild("Body").addComponent<physics::BoxCollider>();
    body.setSize({0.6f, 1.8f, 0.6f});
    return o.addComponent<SoldierStandIn>();
  }

  void use() { press("Use"); }

  int seen_ = 0;
};

TEST_F(UseRayTest, UsingAFriendlySoldierInFrontCommandsIt) {
  SoldierStandIn& friendly = soldier({0, 1.5f, 2});
  use();
  EXPECT_EQ(friendly.commands, 1);
  use();
  EXPECT_EQ(friendly.commands, 2);
}

TEST_F(UseRayTest, OnlyAFriendlyFollowerWithItsBrainOnTakesTheOrder) {
  SoldierStandIn& s = soldier({0, 1.5f, 2});
  s.factionNum = 2;
  use();
  s.factionNum = 1;
  s.followOnUse = false;
  use();
  s.followOnUse = true;
  // Only the brain is switched off; the collider still stops the ray, so the hook is called a
  // third time.
  s.setEnabled(false);
  use();
  EXPECT_EQ(s.commands, 0);
  EXPECT_EQ(seen_, 3);
}

TEST_F(UseRayTest, TheRayReachesUseDistanceAndStopsAtWhatIsInTheWay) {
  // The body is 0.6 deep, so its near face is at 3.6 - 0.3 = 3.3, just out of reach.
  SoldierStandIn& far = soldier({0, 1.5f, 3.6f});
  use();
  EXPECT_EQ(far.commands, 0);
  EXPECT_EQ(seen_, 0) << "beyond the 3 m reach the ray meets nothing";

  avatar_->useDistance = 5;
  box("Crate", {0, 1.5f, 1.5f}, {1, 1, 0.2f});
  use();
  EXPECT_EQ(far.commands, 0);
  // The single call is for the crate; the soldier behind it, now within 5, is never offered.
  EXPECT_EQ(seen_, 1);
}

TEST_F(UseRayTest, TheRayGoesWhereTheViewLooks) {
  SoldierStandIn& beside = soldier({2, 1.5f, 0});
  use();
  EXPECT_EQ(beside.commands, 0);
  look_->yaw = 90;
  frames(1);
  use();
  EXPECT_EQ(beside.commands, 1);
}

}  // namespace
}  // namespace engine::shooter
