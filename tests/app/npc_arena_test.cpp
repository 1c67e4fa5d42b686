/*
 * Runs the arena scene in a real host and checks its soldiers: where they stand, how they die and
 * leave the roster, how one hurts the player and how a blast kills. The fixture's constructor
 * loads the scene and runs a frame. The tests then reach straight into the components and let game
 * time pass through script commands where an effect needs it. Some tests replace entries of the
 * shared ShooterHooks, so the fixture saves and restores them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game_scene_fixture.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/shooter/damage.h"
#include "platform/shooter/explosive_prop.h"
#include "platform/shooter/npc_gunner.h"
#include "platform/shooter/npc_roster.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/patrol_route.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/shooter_hooks.h"
#include "platform/shooter/soldier_state.h"

namespace engine::shooter {
namespace {

constexpr int kArena = 9;
constexpr const char* kPlayer = "/PlayerRig/Player";

// The arena from the game's data folder, as the game runs it, with the framework's hooks saved
// and put back around each test.
class ArenaTest : public app::GameSceneFixture {
 protected:
  // The hooks are copied before the host starts, so whatever the start or a test sets later is
  // undone by the destructor.
  ArenaTest() : savedHooks_(ShooterHooks::current()) {
    startHost();
    run("load-scene 9\nframes 1\n");
  }
  // A test's hook may capture its locals by reference, so it must not stay installed for the next
  // test.
  ~ArenaTest() override { ShooterHooks::current() = std::move(savedHooks_); }

  void frames(int count) { run("frames " + std::to_string(count) + "\n"); }
  void seconds(double s) { run("seconds " + std::to_string(s) + "\n"); }

  GameObject& find(const std::string& path) {
    GameObject* found = host_->scenes().findByPath(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  // Numbers count from 1, as in the scene's paths: soldier(2) is the one at /Soldier2.
  SoldierState& soldier(int number) {
    return *find("/Soldier" + std::to_string(number)).getComponent<SoldierState>();
  }
  NpcRoster& roster() { return *find("/NPC Manager").getComponent<NpcRoster>(); }
  // Applies the damage straight to the vitals, with no weapon fired. The tests count on one such
  // hit being fatal.
  void kill(SoldierState& s) {
    DamageInfo shot;
    shot.amount = 200;
    shot.attacker = &find(kPlayer);
    shot.direction = {0, 0, 1};
    s.gameObject().getComponent<NpcVitals>()->ApplyDamage(shot);
  }

  ShooterHooks savedHooks_;
};

TEST_F(ArenaTest, LoadsWithThreeSoldiersOnTheRouteStandingStill) {
  ASSERT_EQ(host_->scenes().activeBuildIndex(), kArena);
  for (const LogLine& line : Log::lines()) {
    EXPECT_NE(line.level, LogLevel::Error) << line.text;
  }
  ASSERT_EQ(roster().size(), 3u);
  const PatrolRoute& route = *find("/PatrolRoute").getComponent<PatrolRoute>();
  ASSERT_EQ(route.waypointCount(), 3u);
  GameObject& player = find(kPlayer);
  std::vector<Vector3> posts;
  // Soldiers count from 1 but waypoints and posts from 0, so soldier 1 belongs to waypoint(0) and
  // posts[0].
  for (int i = 1; i <= 3; ++i) {
    SoldierState& s = soldier(i);
    EXPECT_TRUE(roster().contains(s));
    EXPECT_EQ(s.playerObj.get(), &player);
    EXPECT_EQ(s.patrolRoute.get(), &route);
    EXPECT_EQ(s.factionNum, 2);
    EXPECT_TRUE(s.gameObject().getComponent<NavMeshAgent>()->isOnNavMesh());
    // On its waypoint; the mesh surface lies up to a cell height above the ground.
    const Vector3 offset = s.transform().position() - route.waypoint(i - 1)->position();
    EXPECT_LT(std::hypot(offset.x, offset.z), 0.01f);
    EXPECT_LT(std::abs(offset.y), 0.15f);
    posts.push_back(s.transform().position());
  }
  seconds(3);
  for (int i = 1; i <= 3; ++i) {
    // The comparison is exact: a soldier that drifts even slightly in the three seconds fails.
    EXPECT_EQ(soldier(i).transform().position(), posts[static_cast<std::size_t>(i - 1)]);
  }
  EXPECT_NE(find("/ExplosiveBarrel").getComponent<ExplosiveProp>(), nullptr);
  EXPECT_NE(find("/Mine").getComponent<ExplosiveProp>(), nullptr);
}

TEST_F(ArenaTest, SoldiersDieAndTheLastOfThePhaseClearsTheArena) {
  int deaths = 0;
  int phaseKills = 0;
  // Does the phase counting itself, in place of any handler set before. The increment comes last
  // in the condition, so only enemies outside the faction war are counted. Here the count goes 1,
  // 2, 3, and the third death has to reach deathRange and switch on the cleared object.
  ShooterHooks::current().enemyDied = [&](NpcVitals& dead) {
    ++deaths;
    if (dead.isEnemy && !dead.factionWarAgent && ++phaseKills >= dead.deathRange) {
      dead.phaseClearedObject->setActive(true);
    }
  };
  GameObject& cleared = find("/ArenaCleared");
  // A handle, not a pointer, because it turns false once its object is destroyed, which the last
  // check relies on.
  Handle<GameObject> first = &soldier(1).gameObject();
  kill(soldier(1));
  // No frame runs between the kill and this check, so a death must leave the roster at once.
  EXPECT_EQ(roster().size(), 2u);
  kill(soldier(2));
  EXPECT_FALSE(cleared.activeSelf());
  kill(soldier(3));
  EXPECT_EQ(deaths, 3);
  EXPECT_TRUE(cleared.activeSelf());
  EXPECT_EQ(roster().size(), 0u);
  seconds(11);
  EXPECT_FALSE(first);
}

TEST_F(ArenaTest, ASoldierShootsThePlayer) {
  ShooterHooks::current().effectsVolume = [] { return 1.0f; };
  SoldierState& shooter = soldier(2);
  GameObject& player = find(kPlayer);
  PlayerAvatar& avatar = *player.getComponent<PlayerAvatar>();
  NpcGunner& gunner = *shooter.gameObject().getComponent<NpcGunner>();
  // With both chances at 1 no shot can miss by luck, which makes the damage below exact.
  gunner.hitChanceNear = 1;
  gunner.hitChanceFar = 1;
  shooter.target = &player;
  shooter.targetEyeHeight = 0.45f;
  const float before = avatar.hitPoints;
  gunner.fire();
  EXPECT_TRUE(find("/Soldier2/Model/Muzzle/Flash").activeSelf());
  EXPECT_TRUE(find("/Soldier2/Model/Muzzle").getComponent<AudioSource>()->isPlaying());
  seconds(0.5);
  // One fire() has to land three hits within the half second: with a damage of 5, the player would
  // lose 15.
  EXPECT_FLOAT_EQ(avatar.hitPoints, before - 3 * gunner.damage);
}

TEST_F(ArenaTest, TheBarrelBlastHurtsASoldierBesideIt) {
  SoldierState& s = soldier(3);
  s.transform().setPosition({4, 0, 1});
  // A frame runs after the move and another after the blast, so neither has to take full effect
  // within its own call.
  frames(1);
  DamageInfo shot;
  shot.amount = 100;
  find("/ExplosiveBarrel").getComponent<ExplosiveProp>()->ApplyDamage(shot);
  frames(1);
  EXPECT_TRUE(s.gameObject().getComponent<NpcVitals>()->isDead());
  EXPECT_FALSE(roster().contains(s));
}

}  // namespace
}  // namespace engine::shooter
