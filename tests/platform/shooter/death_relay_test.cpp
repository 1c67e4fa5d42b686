/*
 * A small scene written as JSON checks that deaths reach the relays that watch them. The fixture
 * writes the scene to a temporary folder, loads it through JsonSceneSource and runs one frame; the
 * tests then damage a soldier or the player directly and read the outcome from the parameters of
 * the one Animator that the relays call. Guard's relay names no source and answers to Guard's own
 * death, while the other two name the object they watch. Results are read right after ApplyDamage,
 * with no frame in between, so a relay has to act within that call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/animation/animation_system.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/register_animation.h"
#include "platform/engine/engine.h"
#include "platform/engine/events/register_events.h"
#include "platform/engine/events/scene_event_relay.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/json_scene_source.h"
#include "platform/physics/physics_world.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/register_shooter.h"
#include "platform/shooter/shooter_hooks.h"
#include "support/temp_dir.h"

namespace engine::shooter {
namespace {

namespace fs = std::filesystem;

// An ambush: the guard's death rings the alarm, the player's death plays the alarm's "Lost"
// state; a relay of a soldier who stays alive never fires.
constexpr const char* kAmbush = R"({"name": "Ambush", "objects": [
  {"name": "Alarm", "components": [{"type": "Animator"}]},
  {"name": "Guard", "components": [
    {"type": "NpcVitals", "hitPoints": 40, "bodyRemoveDelay": -1},
    {"type": "SceneEventRelay", "event": "Death",
     "calls": [{"target": "/Alarm", "component": "Animator", "operation": "SetBool",
                "argument": "Ringing=true"}]}]},
  {"name": "Sentry", "components": [{"type": "NpcVitals", "hitPoints": 40}]},
  {"name": "SentryWatch", "components": [{"type": "SceneEventRelay", "event": "Death",
    "source": "/Sentry",
    "calls": [{"target": "/Alarm", "component": "Animator", "operation": "SetTrigger",
               "argument": "SentryDown"}]}]},
  {"name": "DeathScreen", "active": false},
  {"name": "Player", "components": [{"type": "PlayerAvatar", "hitPoints": 30,
                                     "deathScreen": "/DeathScreen"}]},
  {"name": "Director", "components": [{"type": "SceneEventRelay", "event": "Death",
    "source": "/Player",
    "calls": [{"target": "/Alarm", "component": "Animator", "operation": "SetInteger",
               "argument": "Outcome=2"}]}]}]})";

class DeathRelayTest : public ::testing::Test {
 protected:
  DeathRelayTest() : world_(engine_) {
    Log::setEcho(false);
    Log::clear();
    // The hooks are static state that outlives a test, so hooks set by an earlier one are cleared
    // here.
    ShooterHooks::current() = ShooterHooks{};
    registerAnimationComponents();
    registerEventComponents();
    registerShooterComponents();
    installAnimationSystems(engine_);
    fs::create_directories(root_ / "scenes");
    // The temporary stream closes at the end of this statement, so the whole scene is on disk
    // before the source is created over the folder.
    std::ofstream(root_ / "scenes" / "0_Ambush.json") << kAmbush;
    source_ = std::make_unique<JsonSceneSource>(root_.path());
    engine_.scenes().setSource(source_.get());
    engine_.scenes().loadScene(0);
    engine_.frame(kFrame);
  }
  // The scene goes first, while the source, the physics world and the engine still exist; the
  // members are destroyed after this body, source_ before the others.
  ~DeathRelayTest() override { engine_.scenes().replaceWithEmpty("Done"); }

  template <class T>
  T& at(const std::string& path) {
    GameObject* object = engine_.scenes().activeScene().findByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return *object->getComponent<T>();
  }
  static DamageInfo hit(float amount) {
    DamageInfo damage;
    damage.amount = amount;
    return damage;
  }

  static constexpr double kFrame = 1.0 / 60.0;
  Engine engine_;
  physics::PhysicsWorld world_;
  support::TempDir root_{"deaths"};
  std::unique_ptr<JsonSceneSource> source_;
};

TEST_F(DeathRelayTest, ASoldiersDeathFiresTheRelaysThatWatchItOnce) {
  Animator& alarm = at<Animator>("/Alarm");
  NpcVitals& guard = at<NpcVitals>("/Guard");
  guard.ApplyDamage(hit(30));
  EXPECT_FALSE(alarm.getBool("Ringing"));
  // The first hit left 10 of 40 hit points, so this one kills.
  guard.ApplyDamage(hit(30));
  ASSERT_TRUE(guard.isDead());
  EXPECT_TRUE(alarm.getBool("Ringing"));
  EXPECT_FALSE(alarm.getBool("SentryDown"));
  EXPECT_EQ(alarm.getInteger("Outcome"), 0);

  // The dead take no more deaths.
  alarm.setBool("Ringing", false);
  // The flag was cleared just before, so a second firing would show as true again.
  guard.ApplyDamage(hit(30));
  EXPECT_FALSE(alarm.getBool("Ringing"));

  // A hit of 50 against 40 hit points kills at once; getBool also reads the parameter that
  // SetTrigger sets.
  at<NpcVitals>("/Sentry").ApplyDamage(hit(50));
  EXPECT_TRUE(alarm.getBool("SentryDown"));
}

TEST_F(DeathRelayTest, ThePlayersDeathFiresTheRelayWatchingThePlayer) {
  Animator& alarm = at<Animator>("/Alarm");
  PlayerAvatar& player = at<PlayerAvatar>("/Player");
  player.ApplyDamage(hit(50));
  ASSERT_TRUE(player.isDead());
  EXPECT_EQ(alarm.getInteger("Outcome"), 2);
  EXPECT_FALSE(alarm.getBool("Ringing"));
}

TEST_F(DeathRelayTest, ADisabledWatcherMissesTheDeath) {
  Animator& alarm = at<Animator>("/Alarm");
  // The relay is disabled before the hit, so the death finds it not listening.
  at<SceneEventRelay>("/SentryWatch").setEnabled(false);
  at<NpcVitals>("/Sentry").ApplyDamage(hit(50));
  EXPECT_FALSE(alarm.getBool("SentryDown"));
}

}  // namespace
}  // namespace engine::shooter
