#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "armory/file_handling.h"
#include "enemies/ai.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/scene.h"
#include "platform/engine/timeline/timeline_player.h"
#include "platform/engine/transform.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/shooter/npc_spawner.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/patrol_route.h"
#include "platform/shooter/soldier_state.h"
#include "state/game_variables.h"
#include "support/case_name.h"
#include "support/game_scene_fixture.h"

namespace app {
namespace {

// A chapter 2 level: the scene that holds it and its enemy group.
struct ReachCase {
  const char* name;
  int level;
  int scene;
  const char* group;
};

const ReachCase kLevels[] = {
    {"Level0", 0, 6, "/Level0/Enemies"},    {"Level1", 1, 7, "/Level1"},
    {"Level2", 2, 8, "/Levels/L2/Enemies"}, {"Level3", 3, 8, "/Levels/L3/Enemies"},
    {"Level4", 4, 8, "/Levels/L4/Enemies"}, {"Level5", 5, 8, "/Levels/L5/Enemies"},
    {"Level6", 6, 8, "/Levels/L6/Enemies"}, {"Level7", 7, 6, "/Level7/Enemies"},
    {"Level8", 8, 6, "/Level8/Enemies"},
};

// A player's eye over the ground, and a soldier's chest, where shots go.
constexpr float kEyeHeight = 1.6f;
constexpr float kChestHeight = 1.15f;
// How far from a soldier the player may stand to shoot him: inside a rifle's range.
constexpr float kShotRange = 30;
// How far a soldier, waypoint or spawn point may stand off the mesh the player walks.
constexpr float kOffMesh = 1.0f;
constexpr float kMarkerOffMesh = 0.5f;

// A soldier's body, or the player's, never hides what is behind it for long.
bool withinSoldier(const engine::Transform* t) {
  for (; t != nullptr; t = t->parent()) {
    if (t->gameObject().getComponent<engine::shooter::SoldierState>() != nullptr ||
        t->gameObject().compareTag("Player")) {
      return true;
    }
  }
  return false;
}

// The places of a level the player must get to or shoot at: every enemy soldier of every phase,
// every spawn point and every waypoint of its patrols, and every marker he is sent to. A
// cutscene's actors are not in play.
struct Place {
  enum class Kind { Target, Waypoint, Marker };
  std::string what;
  engine::Vector3 at;
  Kind kind = Kind::Target;
};

// A marker is a beam the level puts up over a place, a prop of renderers without a collider.
bool isMarker(const engine::GameObject& object) {
  const std::string& name = object.name();
  return (name.find("Marker") != std::string::npos || name.find("Beacon") != std::string::npos) &&
         object.getComponent<engine::physics::Collider>() == nullptr && !object.children().empty();
}

void collect(engine::GameObject& object, std::vector<Place>& places) {
  if (object.getComponent<engine::TimelinePlayer>() != nullptr) {
    return;
  }
  if (const auto* soldier = object.getComponent<engine::shooter::SoldierState>();
      soldier != nullptr && soldier->factionNum != 1) {
    places.push_back({object.path(), object.transform().position()});
  }
  if (isMarker(object)) {
    places.push_back({object.path(), object.transform().position(), Place::Kind::Marker});
  }
  if (const auto* spawner = object.getComponent<engine::shooter::NpcSpawner>()) {
    for (const auto& point : spawner->spawnPoints) {
      if (const engine::GameObject* p = point.get()) {
        places.push_back({p->path(), p->transform().position()});
      }
    }
  }
  if (const auto* route = object.getComponent<engine::shooter::PatrolRoute>()) {
    for (const auto& point : route->waypoints) {
      if (const engine::GameObject* p = point.get()) {
        places.push_back({p->path(), p->transform().position(), Place::Kind::Waypoint});
      }
    }
  }
  for (const auto& child : object.children()) {
    collect(*child, places);
  }
}

class ChapterTwoReachTest : public support::GameSceneFixture,
                            public ::testing::WithParamInterface<ReachCase> {
 protected:
  void SetUp() override {
    startHost();
    run("frames 2\nset-pref ChapterNumber int 2\nset-pref Level1Check int 1\n");
  }
  engine::GameObject* find(const std::string& path) { return host_->scenes().findByPath(path); }

  void enter(const ReachCase& c) {
    game::GameVariables::Chapter2LevelNo = c.level;
    run("set-pref SceneNumberChapter2 int " + std::to_string(c.level) + "\nload-scene " +
        std::to_string(c.scene) + "\nframes 2\n");
  }
  // Skips the opening as soon as its button shows; its last 3 s play out.
  void skipTheOpening() { run("seconds 3.2\nclick /Mission/Screens/Cutscene/Skip\nseconds 3.3\n"); }
  void enterAndSkipTheOpening(const ReachCase& c) {
    enter(c);
    skipTheOpening();
  }

  // A point the player can walk to from `from`, and the mesh point under `goal` the path ends on.
  static bool reachable(const engine::NavMesh& mesh, engine::Vector3 from, engine::Vector3 goal) {
    engine::NavMeshPath path;
    return mesh.calculatePath(from, goal, path) && path.status == engine::NavPathStatus::Complete &&
           !path.corners.empty() && engine::Vector3::Distance(path.corners.back(), goal) < kOffMesh;
  }

  static bool clearShot(engine::Vector3 eye, engine::Vector3 chest) {
    const engine::Vector3 delta = chest - eye;
    const float length = delta.magnitude();
    for (const auto& hit : engine::physics::PhysicsWorld::current().raycastAll(
             eye, delta / length, length, engine::physics::LayerMask::everything(),
             engine::physics::TriggerQuery::Ignore)) {
      if (!withinSoldier(hit.transform) && hit.distance < length - 0.3f) {
        return false;
      }
    }
    return true;
  }

  // Somewhere on the mesh, reachable from the spawn, from where the player sees `at`.
  static bool seenFromWalkableGround(const engine::NavMesh& mesh, engine::Vector3 spawn,
                                     engine::Vector3 at) {
    const engine::Vector3 chest = at + engine::Vector3{0, kChestHeight, 0};
    for (float radius = 3; radius <= kShotRange; radius += 4.5f) {
      for (int i = 0; i < 16; ++i) {
        const float angle = static_cast<float>(i) * 0.3926991f;
        const engine::Vector3 probe =
            at + engine::Vector3{std::cos(angle) * radius, 0, std::sin(angle) * radius};
        const std::optional<engine::Vector3> ground = mesh.samplePosition(probe, 1.5f);
        if (ground && clearShot(*ground + engine::Vector3{0, kEyeHeight, 0}, chest) &&
            reachable(mesh, spawn, *ground)) {
          return true;
        }
      }
    }
    return false;
  }
};

TEST_P(ChapterTwoReachTest, EverySoldierSpawnWaypointAndMarkerIsOnTheMeshReachableAndInSight) {
  const ReachCase& c = GetParam();
  enter(c);
  engine::GameObject* group = find(c.group);
  ASSERT_NE(group, nullptr) << c.group;
  std::vector<Place> places;
  collect(*group, places);
  ASSERT_FALSE(places.empty());
  skipTheOpening();
  const engine::NavSystem* nav = engine::NavSystem::current();
  ASSERT_TRUE(nav != nullptr && nav->mesh() != nullptr);
  const engine::NavMesh& mesh = *nav->mesh();
  const std::optional<engine::Vector3> spawn =
      mesh.samplePosition(find("/Mission/PlayerRig")->transform().position(), 2.0f);
  ASSERT_TRUE(spawn) << "the player's spawn is off the mesh";
  std::ostringstream faults;
  for (const Place& place : places) {
    const std::optional<engine::Vector3> ground = mesh.samplePosition(place.at, 3.0f);
    // A marker's foot is where the player stops: open ground, not a wall or a truck.
    const float offMesh = place.kind == Place::Kind::Marker ? kMarkerOffMesh : kOffMesh + 0.8f;
    if (!ground || engine::Vector3::Distance(*ground, place.at) > offMesh) {
      faults << place.what << " stands off the mesh\n";
    } else if (!reachable(mesh, *spawn, *ground)) {
      faults << place.what << " cannot be walked to from the spawn\n";
    } else if (place.kind == Place::Kind::Target &&
               !seenFromWalkableGround(mesh, *spawn, *ground)) {
      faults << place.what << " cannot be seen from anywhere the player walks\n";
    }
  }
  EXPECT_EQ(faults.str(), "");
}

// When the opening cutscene hands over, the player stands where no soldier already has him in
// sight and in range, and his squad has not been in a fight yet: the first shots are his.
TEST_P(ChapterTwoReachTest, NoSoldierHasThePlayerInSightWhenTheOpeningHandsOver) {
  const ReachCase& c = GetParam();
  enterAndSkipTheOpening(c);
  const engine::Vector3 player = find("/Mission/PlayerRig")->transform().position();
  std::vector<game::AI*> soldiers;
  find(c.group)->getComponentsInChildren(soldiers);
  std::ostringstream seen;
  for (const game::AI* soldier : soldiers) {
    if (!soldier->gameObject().activeInHierarchy()) {
      continue;
    }
    if (soldier->factionNum == 1) {
      const auto* vitals = soldier->gameObject().getComponent<engine::shooter::NpcVitals>();
      if (vitals != nullptr && vitals->hitPoints < vitals->initialHitPoints()) {
        seen << soldier->gameObject().path() << " was hurt in the opening\n";
      }
      continue;
    }
    const engine::Vector3 eye =
        soldier->transform().position() + engine::Vector3{0, soldier->eyeHeight, 0};
    const float distance = engine::Vector3::Distance(eye, player);
    if (distance < soldier->attackRange &&
        clearShot(eye, player + engine::Vector3{0, kChestHeight, 0})) {
      seen << soldier->gameObject().path() << " at " << distance << " m\n";
    }
  }
  EXPECT_EQ(seen.str(), "");
}

INSTANTIATE_TEST_SUITE_P(ChapterTwo, ChapterTwoReachTest, ::testing::ValuesIn(kLevels),
                         support::CaseName());

}  // namespace
}  // namespace app
