/*
 * The arena scene from the game's data folder is loaded with physics, navigation and the shooter
 * components, and its soldiers, hazards and win condition are tried out together. The fixture
 * installs the systems, feeds the navigation mesh from the scene's box colliders and only then
 * loads the scene, so the soldiers find a mesh to stand on. The tests find objects by path and act
 * on them through damage, a burst of fire or a blast. Hooks, the prefab library and the component
 * registrations live outside the fixture, so hooks and library are put back at the end.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/register_animation.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/audio/register_audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/register_graphics.h"
#include "platform/engine/input/input.h"
#include "platform/engine/input/input_system.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_file/json_scene_source.h"
#include "platform/engine/scene_file/prefab_library.h"
#include "platform/engine/timeline/register_timeline.h"
#include "platform/engine/timeline/timeline_player.h"
#include "platform/engine/ui/register_ui.h"
#include "platform/kits/register_kits.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_system.h"
#include "platform/nav/register_nav.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/shooter/explosive_prop.h"
#include "platform/shooter/npc_gunner.h"
#include "platform/shooter/npc_roster.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/patrol_route.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/register_shooter.h"
#include "platform/shooter/shooter_hooks.h"
#include "platform/shooter/soldier_state.h"

namespace engine::shooter {
namespace {

namespace fs = std::filesystem;

constexpr int kArena = 9;
constexpr double kFrame = 1.0 / 60.0;

// The navigation mesh from the arena's solid boxes, as the game feeds it from colliders.
void addBoxes(const GameObject& object, NavGeometry& geometry) {
  // Returning here skips the children as well, since nothing below an inactive object is active in
  // the hierarchy.
  if (!object.activeInHierarchy()) {
    return;
  }
  // Triggers do not block the way, and a box attached to a rigidbody can move, so neither belongs
  // in a mesh of fixed ground and obstacles.
  if (auto* box = object.getComponent<physics::BoxCollider>();
      box != nullptr && !box->isTrigger() && box->attachedRigidbody() == nullptr) {
    geometry.addBox(object.transform().localToWorldMatrix(), box->center(), box->size(),
                    object.layer());
  }
  for (const auto& child : object.children()) {
    addBoxes(*child, geometry);
  }
}

// The game's data folder with the framework's components, physics and navigation, as the game
// runs it; the arena loaded by its build index.
class ArenaTest : public ::testing::Test {
 protected:
  ArenaTest() : source_(fs::path(COMMANDO_SOURCE_DIR) / "data"), input_(engine_) {
    Log::setEcho(false);
    Log::clear();
    Input::reset();
    // exchange hands back the old hooks while installing empty ones; the destructor restores them
    // for whatever runs next.
    savedHooks_ = std::exchange(ShooterHooks::current(), ShooterHooks{});
    registerUiComponents();
    registerAnimationComponents();
    registerAudioComponents();
    registerTimelineComponents();
    registerGraphicsComponents();
    registerKitComponents();
    physics::registerPhysicsComponents();
    registerNavComponents();
    registerShooterComponents();
    // mkdtemp writes the final name over the X characters, so it needs a string it may change. If
    // it fails, cache_ stays empty.
    std::string pattern = (fs::temp_directory_path() / "commando-arena-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
      cache_ = pattern;
    }
    NavSettings settings;
    settings.cacheDir = cache_;
    physics_ = physics::installPhysics(engine_);
    nav_ = installNavigation(engine_, settings);
    // The provider is in place before loadScene, so the arena's boxes are available when its mesh
    // is built.
    nav_->addGeometryProvider([](const Scene& scene, NavGeometry& geometry) {
      for (const auto& root : scene.roots()) {
        addBoxes(*root, geometry);
      }
    });
    // The library is set to a pointer into source_, so the destructor has to clear it before
    // source_ is destroyed.
    PrefabLibrary::setCurrent(&source_.prefabs());
    engine_.scenes().setSource(&source_);
    engine_.scenes().setBlockingAsyncLoads(true);
    engine_.scenes().loadScene(kArena);
    frames(2);
  }
  // The scene is unloaded and its destroyed objects flushed while physics and navigation still
  // exist, as its components use both. The two systems then go in the reverse of the order in
  // which they were installed.
  ~ArenaTest() override {
    engine_.scenes().unloadAll();
    engine_.lifecycle().flushDestroyed();
    PrefabLibrary::setCurrent(nullptr);
    nav_.reset();
    physics_.reset();
    ShooterHooks::current() = std::move(savedHooks_);
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    fs::remove_all(cache_, ignored);
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine_.frame(kFrame);
    }
  }
  // Adding 0.5 rounds to the nearest frame; without it, a quotient such as 179.999 for 3 s would
  // be cut to 179 instead of 180.
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

  GameObject& find(const std::string& path) {
    GameObject* found = engine_.scenes().findByPath(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  SoldierState& soldier(int number) {
    return *find("/Soldier" + std::to_string(number)).getComponent<SoldierState>();
  }
  NpcRoster& roster() { return *find("/NPC Manager").getComponent<NpcRoster>(); }
  void kill(SoldierState& s) {
    DamageInfo shot;
    shot.amount = 200;
    shot.attacker = &find("/Player");
    shot.direction = {0, 0, 1};
    s.gameObject().getComponent<NpcVitals>()->ApplyDamage(shot);
  }

  Engine engine_;
  JsonSceneSource source_;
  InputSystem input_;
  fs::path cache_;
  std::unique_ptr<physics::PhysicsWorld> physics_;
  std::unique_ptr<NavSystem> nav_;
  ShooterHooks savedHooks_;
};

TEST_F(ArenaTest, LoadsWithThreeSoldiersOnTheRouteStandingStill) {
  ASSERT_EQ(engine_.scenes().activeBuildIndex(), kArena);
  // The log was cleared before loading, so an error line here comes from this fixture's own setup
  // or scene.
  for (const LogLine& line : Log::lines()) {
    EXPECT_NE(line.level, LogLevel::Error) << line.text;
  }
  ASSERT_EQ(roster().size(), 3u);
  const PatrolRoute& route = *find("/PatrolRoute").getComponent<PatrolRoute>();
  ASSERT_EQ(route.waypointCount(), 3u);
  GameObject& player = find("/Player");
  std::vector<Vector3> posts;
  for (int i = 1; i <= 3; ++i) {
    SoldierState& s = soldier(i);
    EXPECT_TRUE(roster().contains(s));
    EXPECT_EQ(s.playerObj.get(), &player);
    EXPECT_EQ(s.patrolRoute.get(), &route);
    EXPECT_EQ(s.factionNum, 2);
    EXPECT_TRUE(s.gameObject().getComponent<NavMeshAgent>()->isOnNavMesh());
    // On its waypoint; the mesh surface lies up to a cell height above the ground.
    const Vector3 offset = s.transform().position() - route.waypoint(i - 1)->position();
    // Soldiers are numbered from 1 and waypoints from 0, hence the i - 1. Height is checked apart
    // from the ground distance because it has a looser limit.
    EXPECT_LT(std::hypot(offset.x, offset.z), 0.01f);
    EXPECT_LT(std::abs(offset.y), 0.15f);
    posts.push_back(s.transform().position());
  }
  seconds(3);
  for (int i = 1; i <= 3; ++i) {
    // The comparison is exact: a soldier with no reason to move may not drift at all in three
    // seconds.
    EXPECT_EQ(soldier(i).transform().position(), posts[static_cast<std::size_t>(i - 1)]);
  }
  EXPECT_NE(find("/ExplosiveBarrel").getComponent<ExplosiveProp>(), nullptr);
  EXPECT_NE(find("/Mine").getComponent<ExplosiveProp>(), nullptr);
}

TEST_F(ArenaTest, SoldiersDieAndTheLastOfThePhaseClearsTheArena) {
  int deaths = 0;
  int phaseKills = 0;
  // This hook plays the part of the game's phase counter: it counts enemies outside the faction
  // war and shows the cleared object when the count reaches deathRange. The checks below expect
  // that at the third kill, not the second.
  ShooterHooks::current().enemyDied = [&](NpcVitals& dead) {
    ++deaths;
    if (dead.isEnemy && !dead.factionWarAgent && ++phaseKills >= dead.deathRange) {
      dead.phaseClearedObject->setActive(true);
    }
  };
  GameObject& cleared = find("/ArenaCleared");
  Handle<GameObject> first = &soldier(1).gameObject();
  kill(soldier(1));
  // The roster drops the dead within the damage call, before a frame runs.
  EXPECT_EQ(roster().size(), 2u);
  kill(soldier(2));
  EXPECT_FALSE(cleared.activeSelf());
  kill(soldier(3));
  EXPECT_EQ(deaths, 3);
  EXPECT_TRUE(cleared.activeSelf());
  EXPECT_EQ(roster().size(), 0u);
  // Bodies stay for a while after death; the handle taken before the kill shows that this one is
  // gone within 11 s.
  seconds(11);
  EXPECT_FALSE(first);
}

TEST_F(ArenaTest, ASoldierShootsThePlayer) {
  // The fixture left the hooks empty, so the test supplies a full volume for the shot it expects
  // to hear.
  ShooterHooks::current().effectsVolume = [] { return 1.0f; };
  SoldierState& shooter = soldier(2);
  GameObject& player = find("/Player");
  PlayerAvatar& avatar = *player.getComponent<PlayerAvatar>();
  NpcGunner& gunner = *shooter.gameObject().getComponent<NpcGunner>();
  // A chance of 1 at both ends makes it 1 at every distance between, so no round misses by luck.
  gunner.hitChanceNear = 1;
  gunner.hitChanceFar = 1;
  shooter.target = &player;
  shooter.targetEyeHeight = 0.45f;
  const float before = avatar.hitPoints;
  gunner.fire();
  // Flash and sound are checked before a frame runs, so the first round has to go off inside fire.
  EXPECT_TRUE(find("/Soldier2/Model/Muzzle/Flash").activeSelf());
  EXPECT_TRUE(find("/Soldier2/Model/Muzzle").getComponent<AudioSource>()->isPlaying());
  // Half a second is enough for the whole burst, so the loss is exactly three rounds' damage.
  seconds(0.5);
  EXPECT_FLOAT_EQ(avatar.hitPoints, before - 3 * gunner.damage);
}

TEST_F(ArenaTest, TheBarrelBlastHurtsASoldierBesideIt) {
  SoldierState& s = soldier(3);
  s.transform().setPosition({4, 0, 1});
  // A frame after the move lets the soldier's new position take effect before the blast looks for
  // targets.
  frames(1);
  DamageInfo shot;
  shot.amount = 100;
  find("/ExplosiveBarrel").getComponent<ExplosiveProp>()->ApplyDamage(shot);
  frames(1);
  EXPECT_TRUE(s.gameObject().getComponent<NpcVitals>()->isDead());
  // Death by a blast removes a soldier from the roster just as death by a bullet does.
  EXPECT_FALSE(roster().contains(s));
}

}  // namespace
}  // namespace engine::shooter
