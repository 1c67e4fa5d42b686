/*
 * Plays the arena scene through the game host and checks how its soldiers wake, fight, die, follow
 * and speak. The fixture loads the scene and runs two frames; each test then finds objects by
 * path, sets up a situation and steps the host for a number of frames. The soldiers share one
 * roster, which they leave on death, and a kill goes through the same ApplyDamage call as the
 * barrel's shot. Outcomes depend on simulated time, so the waits are part of what each test
 * claims.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "enemies/ai.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/prefab_library.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/shooter/damage.h"
#include "platform/shooter/explosive_prop.h"
#include "platform/shooter/npc_gunner.h"
#include "platform/shooter/npc_roster.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/player_motor.h"
#include "platform/shooter/shooter_hooks.h"
#include "soldier_field_fixture.h"
#include "state/game_variables.h"
#include "support/game_scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::shooter::DamageInfo;
using engine::shooter::NpcGunner;
using engine::shooter::NpcRoster;
using engine::shooter::NpcVitals;
using engine::shooter::PlayerAvatar;

// The shipped arena (scene 9), headless, in a private save and cache folder.
class ArenaSoldiersTest : public support::GameSceneFixture {
 protected:
  ArenaSoldiersTest() {
    // The level counters are cleared before the load and again in the destructor, so that counts
    // do not pass from one test to another.
    resetLevelCounters();
    startHost();
    host_->scenes().loadScene(9);
    frames(2);
  }
  ~ArenaSoldiersTest() override { resetLevelCounters(); }

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      host_->frame();
    }
  }
  // Adding 0.5 rounds to the nearest frame; the cast alone would turn a product of 29.9999 into 29
  // frames.
  void seconds(double s) { frames(static_cast<int>(s * app::GameHost::kFramesPerSecond + 0.5)); }
  GameObject& find(const std::string& path) {
    GameObject* found = host_->scenes().findByPath(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  AI& soldier(const std::string& name) { return *find("/" + name).getComponent<AI>(); }
  NpcRoster& roster() { return *find("/NPC Manager").getComponent<NpcRoster>(); }
  PlayerAvatar& avatar() { return *find("/PlayerRig/Player").getComponent<PlayerAvatar>(); }
  // The tests look at the roster and the AI right after this call, so a death must take effect
  // within ApplyDamage, without a frame.
  void kill(AI& s) {
    DamageInfo shot;
    shot.amount = 200;
    shot.attacker = &find("/PlayerRig/Player");
    shot.direction = {0, 0, 1};
    s.gameObject().getComponent<NpcVitals>()->ApplyDamage(shot);
  }
};

TEST_F(ArenaSoldiersTest, ThreeEnemiesAndAnAllyWakeOnTheMeshKnowingThePlayer) {
  // Loading the scene and its first two frames must not have logged a single error.
  for (const engine::LogLine& line : engine::Log::lines()) {
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  }
  ASSERT_EQ(roster().size(), 4u);
  seconds(0.5);
  for (const char* name : {"Soldier1", "Soldier2", "Soldier3", "Ally"}) {
    AI& s = soldier(name);
    EXPECT_TRUE(roster().contains(s)) << name;
    EXPECT_EQ(s.playerObj.get(), &find("/PlayerRig/Player")) << name;
    EXPECT_NE(s.RackComponent.get(), nullptr) << name;
    // Faction 1 is the ally's side and faction 2 the enemies'.
    EXPECT_EQ(s.factionNum, std::string(name) == "Ally" ? 1 : 2) << name;
    EXPECT_TRUE(s.agent->isOnNavMesh()) << name;
    EXPECT_GT(s.spawnTime, 0.0f) << name;
  }
  EXPECT_EQ(soldier("Soldier1").curWayPoint.get(), &find("/PatrolRoute/Waypoint2"));
}

TEST_F(ArenaSoldiersTest, TheGuardsSpotChaseAndShootThePlayerUntilHeDies) {
  const float before = avatar().hitPoints;
  // The player is never moved here, so the guards must find and hit him on their own within six
  // seconds.
  seconds(6);
  AI& guard = soldier("Soldier2");
  EXPECT_EQ(guard.target.get(), &find("/PlayerRig/Player"));
  EXPECT_GT(guard.attackTime, 0.0f) << "the guard has fired";
  EXPECT_LT(avatar().hitPoints, before);
  seconds(60);
  EXPECT_TRUE(avatar().isDead());
}

TEST_F(ArenaSoldiersTest, SoldiersDieFallAndTheLastOfThePhaseClearsTheArena) {
  GameObject& cleared = find("/ArenaCleared");
  // The handle can be asked later whether the body still exists, which a plain reference could not
  // tell.
  engine::Handle<GameObject> first = &soldier("Soldier1").gameObject();
  GameObject& model = find("/Soldier1/Model");
  kill(soldier("Soldier1"));
  EXPECT_EQ(roster().size(), 3u);
  EXPECT_FALSE(soldier("Soldier1").enabled());
  seconds(2);
  EXPECT_TRUE(first) << "the body stays on the ground";
  // An upright model gives an angle of 0 and one lying flat gives 90, so above 80 means it has
  // fallen.
  EXPECT_GT(engine::Vector3::Angle(model.transform().up(), engine::Vector3::up()), 80.0f);
  kill(soldier("Soldier2"));
  // Two of the three enemies are down and the marker is still off. It comes on with the third,
  // although the ally remains in the roster.
  EXPECT_FALSE(cleared.activeSelf());
  kill(soldier("Soldier3"));
  EXPECT_TRUE(cleared.activeSelf());
  EXPECT_EQ(roster().size(), 1u);
}

TEST_F(ArenaSoldiersTest, ASoldierShootsThePlayerFromItsRifle) {
  engine::GameObject& player = find("/PlayerRig/Player");
  AI& shooter = soldier("Soldier2");
  NpcGunner& gunner = *shooter.GunnerComponent;
  // With both chances at 1 every shot hits at whatever distance, so the damage below can be an
  // exact figure.
  gunner.hitChanceNear = 1;
  gunner.hitChanceFar = 1;
  // The target is given directly so that the shot does not depend on the guard spotting the player
  // first.
  shooter.target = &player;
  shooter.targetEyeHeight = 0.45f;
  // Nothing between the rifle and the player, however the arms are posed.
  find("/LowWall").setActive(false);
  const float before = avatar().hitPoints;
  gunner.fire();
  EXPECT_TRUE(find("/Soldier2/Model/ArmRight/Rifle/Muzzle/Flash").activeSelf());
  EXPECT_TRUE(find("/Soldier2/Model/ArmRight/Rifle/Muzzle")
                  .getComponent<engine::AudioSource>()
                  ->isPlaying());
  seconds(0.5);
  // One call to fire() lands three hits within the half second. The equality also requires that
  // nobody else hurts the player in that time.
  EXPECT_FLOAT_EQ(avatar().hitPoints, before - 3 * gunner.damage);
}

TEST_F(ArenaSoldiersTest, TheBarrelBlastKillsASoldierBesideIt) {
  AI& s = soldier("Soldier3");
  s.transform().setPosition({4, 0, 1});
  frames(1);
  DamageInfo shot;
  shot.amount = 100;
  // The shot goes to the barrel alone, so the soldier's death on the next frame can only be put
  // down to the blast.
  find("/ExplosiveBarrel").getComponent<engine::shooter::ExplosiveProp>()->ApplyDamage(shot);
  frames(1);
  EXPECT_TRUE(s.gameObject().getComponent<NpcVitals>()->isDead());
  EXPECT_FALSE(roster().contains(s));
}

TEST_F(ArenaSoldiersTest, TheAllyFollowsOnUseAndTheHunterComesForThePlayer) {
  // With the enemies gone, the player can live through the long waits below; left alone, the
  // guards would kill him in about a minute.
  for (const char* enemy : {"Soldier1", "Soldier2", "Soldier3"}) {
    kill(soldier(enemy));
  }
  AI& ally = soldier("Ally");
  seconds(0.5);
  GameObject& player = find("/PlayerRig/Player");
  // The use ray meets a part of the soldier's body.
  ASSERT_TRUE(engine::shooter::ShooterHooks::current().useSoldier(find("/Ally/Model/Torso/Chest")));
  EXPECT_TRUE(ally.followPlayer);
  // Moving the player gives the ally a distance to cover, to be closed to under 5 units in four
  // seconds.
  player.transform().setPosition({6, 0.92f, -8});
  seconds(4);
  EXPECT_LT(engine::Vector3::Distance(ally.transform().position(), player.transform().position()),
            5.0f);

  seconds(27);
  // Looked up without find(), which dereferences its result, so that a hunter not yet spawned ends
  // the test at the assertion. By now 31.5 seconds have been run since the kills.
  GameObject* hunterObject = host_->scenes().findByPath("/Hunter");
  ASSERT_NE(hunterObject, nullptr) << "the spawner sent its hunter";
  AI& hunter = *hunterObject->getComponent<AI>();
  EXPECT_TRUE(hunter.huntPlayer);
  EXPECT_EQ(hunter.factionNum, 2);
  seconds(4);
  EXPECT_EQ(hunter.target.get(), &player);
  // It runs in to its shooting range and fires.
  EXPECT_LT(engine::Vector3::Distance(hunter.transform().position(), player.transform().position()),
            hunter.shootRange + 1);
  // An attack time later than the spawn time shows that the hunter has fired since it appeared.
  EXPECT_GT(hunter.attackTime, hunter.spawnTime);
}

// Every soldier carries its lines, and the right ones are heard: the ally answers the use action,
// a guard calls out when it spots the player.
TEST_F(ArenaSoldiersTest, SoldiersCarryTheirVoiceLinesAndSayThemAtTheirCues) {
  using Clip = std::shared_ptr<const engine::AudioClip>;
  // A clip counts as a spoken line if it exists and lasts more than 0.3 seconds.
  const auto spoken = [](const Clip& clip) { return clip != nullptr && clip->length() > 0.3; };
  const auto all = [&](const std::vector<Clip>& clips) {
    // The size check matters because all_of is true for an empty list; a soldier with no lines
    // would otherwise pass.
    return clips.size() >= 2 && std::all_of(clips.begin(), clips.end(), spoken);
  };
  AI& ally = soldier("Ally");
  for (const Clip* clip : {&ally.stayFx1, &ally.stayFx2, &ally.followFx1, &ally.followFx2,
                           &ally.moveToFx1, &ally.moveToFx2, &ally.jokeFx, &ally.jokeFx2}) {
    EXPECT_TRUE(spoken(*clip));
  }
  for (const char* name : {"Soldier1", "Soldier2", "Soldier3", "Ally"}) {
    EXPECT_TRUE(all(soldier(name).alertSnds)) << name;
    EXPECT_TRUE(all(soldier(name).tauntSnds)) << name;
  }
  // Clips are compared as shared pointers, so this tells different clip objects apart, not
  // different sounds.
  EXPECT_NE(ally.alertSnds, soldier("Soldier1").alertSnds) << "allies and enemies sound apart";
  GameObject& nursery = host_->scenes().activeScene().createRoot("Nursery");
  // The parent is switched off before the prefab is instantiated under it, so the hunter can be
  // inspected without becoming active in the arena. Destroying the parent removes it too.
  nursery.setActive(false);
  GameObject* hunter =
      engine::PrefabLibrary::current()->instantiate("Hunter", &nursery.transform());
  ASSERT_NE(hunter, nullptr);
  EXPECT_TRUE(all(hunter->getComponent<AI>()->tauntSnds));
  engine::Destroy(nursery);

  seconds(0.5);
  ASSERT_TRUE(engine::shooter::ShooterHooks::current().useSoldier(find("/Ally/Model/Torso/Chest")));
  const engine::AudioSource* allyVoice = ally.vocalFx.get();
  ASSERT_NE(allyVoice, nullptr);
  EXPECT_TRUE(allyVoice->isPlaying());
  // Either follow line is accepted, since the soldier has two to choose from.
  EXPECT_TRUE(allyVoice->clip() == ally.followFx1 || allyVoice->clip() == ally.followFx2);

  AI& guard = soldier("Soldier2");
  seconds(6);
  ASSERT_EQ(guard.target.get(), &find("/PlayerRig/Player"));
  EXPECT_TRUE(guard.alertTaunt);
  const engine::AudioSource* guardVoice = guard.vocalFx.get();
  ASSERT_NE(guardVoice, nullptr);
  const auto said = [&](const std::vector<Clip>& clips) {
    return std::find(clips.begin(), clips.end(), guardVoice->clip()) != clips.end();
  };
  // The source holds one clip at a time, and after six seconds that may be the call on spotting
  // the player or a later taunt.
  EXPECT_TRUE(said(guard.alertSnds) || said(guard.tauntSnds));
}

}  // namespace
}  // namespace game
