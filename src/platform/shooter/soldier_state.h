#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"
#include "platform/engine/routine.h"

namespace engine {
class AudioSource;
class NavMeshAgent;
}  // namespace engine

namespace engine::shooter {

class NpcRoster;
class NpcSpawner;
class PatrolRoute;
class PlayerMotor;

// The part of a soldier's record that the framework's NPC components read and write. The soldier
// brain derives from it, adds the rest of its record and its routines, and keeps these names:
// - NpcRoster's target search reads factionNum, huntPlayer, heardPlayer, sneakRangeMod,
//   playerTransform and MotorComponent, and writes target, targetEyeHeight, TargetAIComponent and
//   lastVisibleTargetPosition; its group move order reads factionNum, followPlayer, orderedMove
//   and leadPlayer, calls GoToPosition, clears followPlayer and plays a move line;
// - NpcVitals reads damaged, huntPlayer, ignoreFriendlyFire, factionNum, eyeHeight, playerObj,
//   playerIsBehind, spawned, SpawnerComponent, RosterComponent and agent, and writes target,
//   targetEyeHeight, TargetAIComponent, playerAttacked, damaged and attackedTime; on death it stops
//   this component's routines and disables it;
// - NpcSpawner sets spawned, SpawnerComponent, patrolRoute and huntPlayer before the soldier
//   wakes, then starts SpawnNPC and calls GoToPosition;
// - MoveOrderTrigger sets leadPlayer and followed and calls GoToPosition;
// - NpcGunner fires at target, aimed targetEyeHeight above it, from eyeHeight.
// A transform is referenced through its object: `target` holds the object whose transform is the
// target. A brain that overrides Start calls joinRoster() first, and sets the player with
// setPlayer() when it is enabled.
//
// On its own (no brain) it is a soldier that stands where it is placed: it joins the roster when
// it starts, takes damage and dies, and is a target for other soldiers.
class SoldierState : public Component {
 public:
  ENGINE_CLASS(SoldierState);
  // Set by the spawner that created this soldier; the vitals unregister it there on death.
  bool spawned = false;
  // The player's object and its transform (the same object), and the player's movement body.
  // Setting playerObj through setPlayer() fills all three.
  Handle<GameObject> playerObj;
  Handle<GameObject> playerTransform;
  Handle<PlayerMotor> MotorComponent;
  Handle<NpcSpawner> SpawnerComponent;
  Handle<NpcRoster> RosterComponent;
  // The soldier record of the target when it is another soldier; empty when it is the player.
  Handle<SoldierState> TargetAIComponent;
  Handle<NavMeshAgent> agent;
  // 1 is the player's side, 2 the hunters', 3 hostile to all.
  std::int32_t factionNum = 1;
  // Damage from the player never turns this soldier on the player.
  bool ignoreFriendlyFire = false;
  // The player's damage made this soldier retarget the player.
  bool playerAttacked = false;
  // Time of the last damage taken.
  float attackedTime = -16;
  // Always targets the player.
  bool huntPlayer = false;
  Handle<PatrolRoute> patrolRoute;
  bool followPlayer = false;
  // Set by a move-order trigger: the group move order leaves this soldier alone.
  bool leadPlayer = false;
  // Moving to an ordered point (startPosition).
  bool orderedMove = false;
  // Request to end a running turn.
  bool cancelRotate = false;
  // Read and written by move-order triggers: the player has been led by this soldier.
  bool followed = false;
  // The post to guard, or the ordered destination.
  Vector3 startPosition{};
  // The last sight test found the player behind this soldier.
  bool playerIsBehind = false;
  // Height of the eyes above the soldier's origin.
  float eyeHeight = 0.4f;
  // Range factor against a crouching player.
  float sneakRangeMod = 0.4f;
  // The object whose transform is the current target: the player, the player's lean object or
  // another soldier.
  Handle<GameObject> target;
  // Aim height above the target's origin.
  float targetEyeHeight = 0;
  Vector3 lastVisibleTargetPosition{};
  bool heardPlayer = false;
  // Damage made this soldier retarget its attacker.
  bool damaged = false;
  // Voice source and the lines the group move order plays.
  Handle<AudioSource> vocalFx;
  std::shared_ptr<const AudioClip> moveToFx1;
  std::shared_ptr<const AudioClip> moveToFx2;
  // A joke line and when it last started: no other line plays over it.
  std::shared_ptr<const AudioClip> jokeFx;
  float jokePlaying = 0;

  // The routine that starts the soldier's behaviour, which a spawner starts on the soldiers it
  // makes; without a brain it ends at once.
  virtual Routine SpawnNPC();
  // Move to a point: it becomes the post (startPosition), reached at running speed when
  // `runToPos` is set; a running turn ends.
  virtual void GoToPosition(Vector3 position, bool runToPos);

  // playerObj, playerTransform and MotorComponent from the player's object (null clears them).
  void setPlayer(Handle<GameObject> player);
  // Finds the roster on the object named "NPC Manager", keeps it in RosterComponent and joins its
  // list. Nothing happens without one.
  void joinRoster();
  // Plays one of two voice lines on vocalFx, unless both are missing or a joke is still playing:
  // the first when a uniform value is above 0.5, else the second; pitch in [0.94, 1].
  // `spatialBlend` 1 is fully positional, 0 flat.
  void playVoiceLine(const std::shared_ptr<const AudioClip>& first,
                     const std::shared_ptr<const AudioClip>& second, float spatialBlend);

  // What the soldier knows of the player's body: a quarter of the body capsule's height (the aim
  // height on the player), and the crouching and prone flags. 0 and false without a motor.
  float playerAimHeight() const;
  bool playerCrouching() const;
  bool playerProne() const;

  void Start() override;
};

}  // namespace engine::shooter
