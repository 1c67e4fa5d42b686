/*
 * Offers the NPC registration and the field list that soldier classes share. The list is a
 * template defined in the header, so a source file that declares a derived brain can instantiate
 * it for its own builder type. The caller declares the class first, passes the builder in, and can
 * go on adding its own fields to it afterwards.
 */
#pragma once

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/component_class.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/shooter/npc_roster.h"
#include "platform/shooter/npc_spawner.h"
#include "platform/shooter/patrol_route.h"
#include "platform/shooter/soldier_state.h"

namespace engine::shooter {

// Declares the NPC components with their scene-file fields: SoldierState, NpcVitals, NpcGunner,
// NpcRoster, NpcSpawner (operation SpawnOne), MoveOrderTrigger (operation Order) and
// PatrolRoute. Safe to call more than once.
void registerNpcComponents();

// The scene-file fields of the soldier record, for SoldierState and every brain derived from it.
template <class T>
void declareSoldierStateFields(ClassBuilder<T>& soldier) {
  // The member pointers name SoldierState, so T has to be that class or one derived from it. A
  // field added here reaches each class that uses the template. playerObj is the one entry bound
  // to a method: it goes through setPlayer, so whatever that setter does also happens when a scene
  // supplies the value, which a plain field would bypass.
  soldier.field("spawned", &SoldierState::spawned)
      .property("playerObj", &SoldierState::setPlayer)
      .field("SpawnerComponent", &SoldierState::SpawnerComponent)
      .field("RosterComponent", &SoldierState::RosterComponent)
      .field("agent", &SoldierState::agent)
      .field("factionNum", &SoldierState::factionNum)
      .field("ignoreFriendlyFire", &SoldierState::ignoreFriendlyFire)
      .field("playerAttacked", &SoldierState::playerAttacked)
      .field("attackedTime", &SoldierState::attackedTime)
      .field("huntPlayer", &SoldierState::huntPlayer)
      .field("patrolRoute", &SoldierState::patrolRoute)
      .field("followPlayer", &SoldierState::followPlayer)
      .field("leadPlayer", &SoldierState::leadPlayer)
      .field("orderedMove", &SoldierState::orderedMove)
      .field("cancelRotate", &SoldierState::cancelRotate)
      .field("followed", &SoldierState::followed)
      .field("startPosition", &SoldierState::startPosition)
      .field("playerIsBehind", &SoldierState::playerIsBehind)
      .field("eyeHeight", &SoldierState::eyeHeight)
      .field("sneakRangeMod", &SoldierState::sneakRangeMod)
      .field("target", &SoldierState::target)
      .field("targetEyeHeight", &SoldierState::targetEyeHeight)
      .field("lastVisibleTargetPosition", &SoldierState::lastVisibleTargetPosition)
      .field("heardPlayer", &SoldierState::heardPlayer)
      .field("damaged", &SoldierState::damaged)
      .field("vocalFx", &SoldierState::vocalFx)
      .field("moveToFx1", &SoldierState::moveToFx1)
      .field("moveToFx2", &SoldierState::moveToFx2)
      .field("jokeFx", &SoldierState::jokeFx)
      .field("jokePlaying", &SoldierState::jokePlaying);
}

}  // namespace engine::shooter
