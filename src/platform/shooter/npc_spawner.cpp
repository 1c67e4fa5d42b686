/*
 * Runs a timed loop that builds soldiers from a prefab under an inactive holding object, fills in
 * their settings there, and then moves them to the top of the scene. The loop and the SpawnOne
 * event share one path, spawnNow, which records each soldier in a list of handles; the loop
 * compares the live entries of that list with the cap. Awake has to run before a spawn can
 * succeed, since it makes the holding object.
 */
#include "platform/shooter/npc_spawner.h"

#include <algorithm>

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/scene_file/prefab_library.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "platform/shooter/patrol_route.h"
#include "platform/shooter/soldier_state.h"

namespace engine::shooter {

void NpcSpawner::Awake() {
  GameObject& nursery = gameObject().addChild("Nursery");
  nursery.setActive(false);
  nursery_ = &nursery;
}

void NpcSpawner::OnEnable() {
  // Enabling again replaces the old loop instead of adding a second one. The start delay is waited
  // again, while the spawned count carries on.
  StopCoroutine(loop_);
  loop_ = StartCoroutine(spawnLoop());
}

void NpcSpawner::SpawnOne() {
  spawnNow();
}

Routine NpcSpawner::spawnLoop() {
  co_await WaitForSeconds{spawnDelay};
  while (totalToSpawn <= 0 || spawnedCount_ < totalToSpawn) {
    // At the cap the spawn is skipped and the loop waits another interval, so a null seen here
    // means a failed spawn and not a full house.
    if (activeCount() < maxActive && spawnNow() == nullptr) {
      // A prefab that cannot be made now will not be made later either.
      co_return;
    }
    co_await WaitForSeconds{spawnInterval};
  }
}

Transform& NpcSpawner::nextSpawnPoint() {
  // Round robin that skips empty entries: with three points and the second destroyed, calls give
  // the first, third, first. One full lap is the limit.
  for (std::size_t tried = 0; tried < spawnPoints.size(); ++tried) {
    GameObject* point = spawnPoints[nextPoint_ % spawnPoints.size()].get();
    nextPoint_ = (nextPoint_ + 1) % spawnPoints.size();
    if (point != nullptr) {
      return point->transform();
    }
  }
  return transform();
}

SoldierState* NpcSpawner::spawnNow() {
  if (!nursery_) {
    return nullptr;
  }
  const Transform& point = nextSpawnPoint();
  GameObject* made = InstantiatePrefab(npcPrefab, &nursery_->transform());
  if (made == nullptr) {
    return nullptr;
  }
  SoldierState* soldier = made->getComponent<SoldierState>();
  if (soldier == nullptr) {
    Log::error("NpcSpawner " + gameObject().path() + ": prefab \"" + npcPrefab +
               "\" has no soldier record");
    Destroy(*made);
    return nullptr;
  }
  made->transform().setPositionAndRotation(point.position(), point.rotation());
  soldier->spawned = true;
  soldier->SpawnerComponent = this;
  if (patrolRoute) {
    soldier->patrolRoute = patrolRoute;
  }
  // Either flag makes a hunter, so a prefab already set to hunt stays one when the spawner's flag
  // is off.
  soldier->huntPlayer = soldier->huntPlayer || huntPlayer;
  // Out of the nursery: the soldier wakes here, with its settings made.
  made->transform().setParent(nullptr);
  active_.emplace_back(soldier);
  ++spawnedCount_;
  // Started on the soldier, so that the StopAllCoroutines in NpcVitals::die ends it.
  soldier->StartCoroutine(soldier->SpawnNPC());

  if (soldier->huntPlayer) {
    if (GameObject* player = soldier->playerTransform.get()) {
      soldier->GoToPosition(player->transform().position(), true);
    }
  } else if (const PatrolRoute* route = soldier->patrolRoute.get();
             route != nullptr && route->waypointCount() > 0) {
    const int pick = Engine::current().random().range(0, static_cast<int>(route->waypointCount()));
    if (const Transform* waypoint = route->waypoint(static_cast<std::size_t>(pick))) {
      soldier->GoToPosition(waypoint->position(), true);
    }
  }
  return soldier;
}

void NpcSpawner::unregisterSpawn(SoldierState& soldier) {
  // Empty handles are swept out along with the given soldier.
  std::erase_if(active_, [&](const Handle<SoldierState>& s) { return !s || s.get() == &soldier; });
}

std::int32_t NpcSpawner::activeCount() const {
  return static_cast<std::int32_t>(
      std::count_if(active_.begin(), active_.end(),
                    [](const Handle<SoldierState>& s) { return s && !s->isDestroyed(); }));
}

ENGINE_DESCRIBE(NpcSpawner) {
  c.field(ENGINE_MEMBER(npcPrefab))
      .field(ENGINE_MEMBER(spawnPoints))
      .field(ENGINE_MEMBER(patrolRoute))
      .field(ENGINE_MEMBER(huntPlayer))
      .field(ENGINE_MEMBER(maxActive))
      .field(ENGINE_MEMBER(totalToSpawn))
      .field(ENGINE_MEMBER(spawnDelay))
      .field(ENGINE_MEMBER(spawnInterval))
      .operation(ENGINE_MEMBER(SpawnOne));
}

}  // namespace engine::shooter
