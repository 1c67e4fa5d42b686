#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"
#include "platform/engine/routine.h"

namespace engine::shooter {

class PatrolRoute;
class SoldierState;

// Makes soldiers from a prefab while it is enabled: after spawnDelay, one every spawnInterval
// seconds while fewer than maxActive of its soldiers live, until it has made totalToSpawn (0: no
// end). Each soldier appears at the next spawn point (the spawner itself without any), marked
// `spawned` with this spawner as its SpawnerComponent, given the spawner's route and hunter flag,
// and woken only then, so its brain sees those settings when it is enabled. The spawner then
// starts the soldier's SpawnNPC and orders it, running, to the player's position (a hunter) or
// to a waypoint of the route picked at random. A soldier's vitals unregister it on death.
class NpcSpawner final : public Component {
 public:
  ENGINE_CLASS(NpcSpawner);
  // Name of the prefab in data/prefabs.
  std::string npcPrefab = "Soldier";
  std::vector<Handle<GameObject>> spawnPoints;
  Handle<PatrolRoute> patrolRoute;
  bool huntPlayer = false;
  std::int32_t maxActive = 3;
  std::int32_t totalToSpawn = 0;
  float spawnDelay = 1;
  float spawnInterval = 5;

  // Makes one soldier now (limits aside); null, with the prefab library's message, when the
  // prefab cannot be made or carries no SoldierState.
  SoldierState* spawnNow();
  // Forgets a soldier of this spawner (its vitals call this when it dies).
  void unregisterSpawn(SoldierState& soldier);
  // This spawner's soldiers alive now, and all it has made.
  std::int32_t activeCount() const;
  std::int32_t spawnedCount() const { return spawnedCount_; }
  // Scene events: spawn one soldier now.
  void SpawnOne();

  void Awake() override;
  void OnEnable() override;

 private:
  Routine spawnLoop();
  Transform& nextSpawnPoint();

  // Holds a new soldier inactive while its settings are made.
  Handle<GameObject> nursery_;
  RoutineHandle loop_;
  std::vector<Handle<SoldierState>> active_;
  std::int32_t spawnedCount_ = 0;
  std::size_t nextPoint_ = 0;
};

}  // namespace engine::shooter
