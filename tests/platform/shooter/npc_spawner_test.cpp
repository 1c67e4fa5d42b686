/*
 * Drives an NpcSpawner through timed spawns, its limits, a hunt for the player and a prefab that
 * does not exist. The fixture writes a small prefab to a temporary folder, makes that library
 * current and prepares the spawner on an inactive object, so a test can still change settings
 * before activating it. The soldiers it spawns record what they had been given when they woke, and
 * the tests collect them from the roots of the scene.
 */
#include "platform/shooter/npc_spawner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "npc_test_support.h"
#include "platform/engine/component_class.h"
#include "platform/engine/scene_file/prefab_library.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/patrol_route.h"
#include "platform/shooter/register_shooter.h"
#include "support/temp_dir.h"

namespace engine::shooter {
namespace {

namespace fs = std::filesystem;

// A brain that records what the spawner gave it.
class Recruit final : public SoldierState {
 public:
  ENGINE_CLASS(Recruit) { c.inherit<SoldierState>(); }
  // Static because the prefab creates the soldiers, and a test cannot reach one before it wakes.
  // The fixture sets and clears it.
  static inline GameObject* player = nullptr;

  // Copies the flags at the moment of waking; a spawner that set them afterwards would leave both
  // copies false.
  void OnEnable() override {
    spawnedWhenEnabled = spawned;
    hunterWhenEnabled = huntPlayer;
    setPlayer(player);
  }
  // Ends at once, so it counts starts and leaves the spawner's orders as they were.
  Routine SpawnNPC() override {
    ++spawnStarts;
    co_return;
  }

  bool spawnedWhenEnabled = false;
  bool hunterWhenEnabled = false;
  int spawnStarts = 0;
};

class SpawnerTest : public NpcFixture {
 protected:
  SpawnerTest() {
    registerShooterComponents();
    // The prefab names its component types as text, so Recruit must be registered before one is
    // created from it.
    ComponentRegistry::instance().add<Recruit>();
    fs::create_directories(folder_ / "prefabs");
    std::ofstream(folder_ / "prefabs" / "Recruit.json")
        << R"({"name": "Recruit", "components": [{"type": "Recruit"},
              {"type": "NpcVitals", "hitPoints": 50, "bodyRemoveDelay": 0}]})";
    prefabs_ = std::make_unique<PrefabLibrary>(folder_.path());
    PrefabLibrary::setCurrent(prefabs_.get());

    Recruit::player = &object("Player", {20, 0, 0});
    route_ = &object("Route", {0, 0, 0}).addComponent<PatrolRoute>();
    for (float x : {-10.0f, 0.0f, 10.0f}) {
      route_->waypoints.emplace_back(&object("Waypoint", {x, 0, 30}));
    }
    GameObject& spawnerObject = object("Spawner", {0, 0, 0});
    spawnerObject.setActive(false);
    spawner_ = &spawnerObject.addComponent<NpcSpawner>();
    spawner_->npcPrefab = "Recruit";
    // The empty point in the middle must be passed over: the second soldier appears at PointB.
    spawner_->spawnPoints = {&object("PointA", {5, 0, 5}), nullptr, &object("PointB", {-5, 0, 5})};
    spawner_->patrolRoute = route_;
    spawner_->maxActive = 2;
    spawner_->totalToSpawn = 3;
    spawner_->spawnDelay = 0.5f;
    spawner_->spawnInterval = 1;
  }
  ~SpawnerTest() override {
    // Runs before the members are destroyed, so the current library does not point at a dead one.
    PrefabLibrary::setCurrent(nullptr);
    Recruit::player = nullptr;
  }

  std::vector<Recruit*> recruits() const {
    std::vector<Recruit*> found;
    for (const auto& root : scene_.roots()) {
      if (auto* r = root->getComponent<Recruit>(); r != nullptr && !root->isDestroyed()) {
        found.push_back(r);
      }
    }
    return found;
  }

  support::TempDir folder_{"npc"};
  std::unique_ptr<PrefabLibrary> prefabs_;
  PatrolRoute* route_ = nullptr;
  NpcSpawner* spawner_ = nullptr;
};

TEST_F(SpawnerTest, SpawnsAtItsPointsUpToItsLimits) {
  spawner_->gameObject().setActive(true);
  // The first spawn is due at 0.5 s and the second 1 s later. Nothing exists at 0.4, one soldier
  // at 0.6 and two at 1.6; the next 2 s add none because two may be active.
  seconds(0.4);
  EXPECT_TRUE(recruits().empty());
  seconds(0.2);
  ASSERT_EQ(recruits().size(), 1u);
  Recruit& first = *recruits()[0];
  EXPECT_EQ(first.transform().position(), (Vector3{5, 0, 5}));
  // It woke knowing it was spawned, and the spawner started its life once.
  EXPECT_TRUE(first.spawnedWhenEnabled);
  EXPECT_EQ(first.SpawnerComponent.get(), spawner_);
  EXPECT_EQ(first.patrolRoute.get(), route_);
  EXPECT_EQ(first.spawnStarts, 1);
  EXPECT_TRUE(first.orderedMove);
  EXPECT_EQ(first.startPosition.z, 30);
  EXPECT_TRUE(roster_->contains(first));

  seconds(1.0);
  ASSERT_EQ(recruits().size(), 2u);
  EXPECT_EQ(recruits()[1]->transform().position(), (Vector3{-5, 0, 5}));
  seconds(2.0);
  EXPECT_EQ(recruits().size(), 2u);
  EXPECT_EQ(spawner_->activeCount(), 2);

  // A death makes room for the last one; after that the spawner is done.
  DamageInfo kill;
  kill.amount = 80;
  // 80 exceeds the prefab's 50 hit points. The active count falls at once, before another frame
  // runs.
  first.gameObject().getComponent<NpcVitals>()->ApplyDamage(kill);
  EXPECT_EQ(spawner_->activeCount(), 1);
  seconds(1.0);
  EXPECT_EQ(spawner_->spawnedCount(), 3);
  EXPECT_EQ(spawner_->activeCount(), 2);
  for (Recruit* r : recruits()) {
    r->gameObject().getComponent<NpcVitals>()->ApplyDamage(kill);
  }
  seconds(3.0);
  EXPECT_EQ(spawner_->spawnedCount(), 3);
  EXPECT_EQ(spawner_->activeCount(), 0);
}

TEST_F(SpawnerTest, AHunterSpawnerSendsItsSoldiersAtThePlayer) {
  spawner_->huntPlayer = true;
  // Keeps the timed spawns out of the way, so spawnNow makes the one soldier.
  spawner_->spawnDelay = 100;
  spawner_->gameObject().setActive(true);
  Recruit& hunter = *static_cast<Recruit*>(spawner_->spawnNow());
  EXPECT_TRUE(hunter.hunterWhenEnabled);
  EXPECT_TRUE(hunter.orderedMove);
  EXPECT_EQ(hunter.startPosition, (Vector3{20, 0, 0}));
}

TEST_F(SpawnerTest, DeactivatingStopsSpawningAndABadPrefabEndsIt) {
  spawner_->gameObject().setActive(true);
  seconds(0.6);
  spawner_->gameObject().setActive(false);
  seconds(3);
  EXPECT_EQ(spawner_->spawnedCount(), 1);

  spawner_->npcPrefab = "Nobody";
  spawner_->gameObject().setActive(true);
  // Long enough for several attempts, so a single error shows that the spawner gave up after the
  // first.
  seconds(3);
  EXPECT_EQ(spawner_->spawnedCount(), 1);
  std::size_t errors = 0;
  for (const LogLine& line : Log::lines()) {
    errors += line.level == LogLevel::Error ? 1 : 0;
  }
  EXPECT_EQ(errors, 1u);
}

}  // namespace
}  // namespace engine::shooter
