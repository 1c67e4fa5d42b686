/*
 * Enters the NPC component classes in the shared ComponentRegistry, tying the field names used in
 * scene files to C++ members. Each declare call returns a builder, and the chained calls add
 * fields and operations to that class. The soldier record is the exception: its list comes from
 * the template in the header, which other classes can reuse.
 */
#include "platform/shooter/register_npc.h"

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/component_class.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/shooter/move_order_trigger.h"
#include "platform/shooter/npc_gunner.h"
#include "platform/shooter/npc_roster.h"
#include "platform/shooter/npc_spawner.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/patrol_route.h"
#include "platform/shooter/player_motor.h"
#include "platform/shooter/soldier_state.h"

namespace engine::shooter {

// The strings are the scene-file side and the member pointers the code side. Renaming a member
// breaks the build here, but changing a string compiles and leaves scenes that use the old name
// without a match.
void registerNpcComponents() {
  ComponentRegistry& registry = ComponentRegistry::instance();
  // Held in a named variable because declareSoldierStateFields takes the builder by non-const
  // reference, which a temporary cannot bind to.
  auto soldier = registry.declare<SoldierState>("SoldierState");
  declareSoldierStateFields(soldier);
  registry.declare<NpcVitals>("NpcVitals")
      .field("hitPoints", &NpcVitals::hitPoints)
      .field("isEnemy", &NpcVitals::isEnemy)
      .field("factionWarAgent", &NpcVitals::factionWarAgent)
      .field("factionWar", &NpcVitals::factionWar)
      .field("deathRange", &NpcVitals::deathRange)
      .field("killTallyText1", &NpcVitals::killTallyText1)
      .field("killTallyText2", &NpcVitals::killTallyText2)
      .field("phaseClearedObject", &NpcVitals::phaseClearedObject)
      .field("factionSpawnObject", &NpcVitals::factionSpawnObject)
      .field("fallTime", &NpcVitals::fallTime)
      .field("bodyRemoveDelay", &NpcVitals::bodyRemoveDelay)
      .field("fallingModel", &NpcVitals::fallingModel)
      .field("onDeath", &NpcVitals::onDeath);
  // Hit chance is set by two pairs, near and far, each a chance with its range; keep both halves
  // of a pair together when editing.
  registry.declare<NpcGunner>("NpcGunner")
      .field("damage", &NpcGunner::damage)
      .field("force", &NpcGunner::force)
      .field("roundsPerBurst", &NpcGunner::roundsPerBurst)
      .field("roundInterval", &NpcGunner::roundInterval)
      .field("hitChanceNear", &NpcGunner::hitChanceNear)
      .field("nearRange", &NpcGunner::nearRange)
      .field("hitChanceFar", &NpcGunner::hitChanceFar)
      .field("farRange", &NpcGunner::farRange)
      .field("shotMask", &NpcGunner::shotMask)
      .field("muzzle", &NpcGunner::muzzle)
      .field("muzzleFlash", &NpcGunner::muzzleFlash)
      .field("flashTime", &NpcGunner::flashTime)
      .field("fireSound", &NpcGunner::fireSound)
      .field("fireClip", &NpcGunner::fireClip)
      .field("fireVolume", &NpcGunner::fireVolume);
  // Declared without fields, so a scene can name the component but has nothing to set on it
  // through this list.
  registry.declare<NpcRoster>("NpcRoster");
  // SpawnOne is an operation, a method reached by name, unlike the fields around it, which are
  // data.
  registry.declare<NpcSpawner>("NpcSpawner")
      .field("npcPrefab", &NpcSpawner::npcPrefab)
      .field("spawnPoints", &NpcSpawner::spawnPoints)
      .field("patrolRoute", &NpcSpawner::patrolRoute)
      .field("huntPlayer", &NpcSpawner::huntPlayer)
      .field("maxActive", &NpcSpawner::maxActive)
      .field("totalToSpawn", &NpcSpawner::totalToSpawn)
      .field("spawnDelay", &NpcSpawner::spawnDelay)
      .field("spawnInterval", &NpcSpawner::spawnInterval)
      .operation("SpawnOne", &NpcSpawner::SpawnOne);
  registry.declare<MoveOrderTrigger>("MoveOrderTrigger")
      .field("npcToMove", &MoveOrderTrigger::npcToMove)
      .field("movePosition", &MoveOrderTrigger::movePosition)
      .field("runToGoal", &MoveOrderTrigger::runToGoal)
      .field("releaseLead", &MoveOrderTrigger::releaseLead)
      .field("requireFollowed", &MoveOrderTrigger::requireFollowed)
      .operation("Order", &MoveOrderTrigger::Order);
  // Matches the patrolRoute fields of the spawner and the soldier record, which have their own
  // entries.
  registry.declare<PatrolRoute>("PatrolRoute").field("waypoints", &PatrolRoute::waypoints);
}

}  // namespace engine::shooter
