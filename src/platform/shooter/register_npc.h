#pragma once

namespace engine::shooter {

// Declares the NPC components with their scene-file fields: SoldierState, NpcVitals, NpcGunner,
// NpcRoster, NpcSpawner (operation SpawnOne), MoveOrderTrigger (operation Order) and
// PatrolRoute. Safe to call more than once.
void registerNpcComponents();

}  // namespace engine::shooter
