#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"
#include "platform/engine/routine.h"
#include "platform/physics/raycast_hit.h"
#include "platform/shooter/soldier_state.h"

namespace engine {
class Animator;
class AudioSource;
class Transform;
}  // namespace engine

namespace engine::physics {
class Collider;
}

namespace engine::shooter {
class NpcGunner;
class NpcVitals;
class WeaponRack;
class WeaponUnit;
}  // namespace engine::shooter

namespace game {

// The brain of every computer-controlled soldier, enemy or friendly: it guards, patrols, follows,
// hunts, sees and hears, chases, turns and shoots, and takes the player's orders. Its behaviour
// is a set of routines (SpawnNPC, StandWatch, Patrol, AttackTarget, Shoot, RotateTowards,
// UpdateModelYaw, PlayFootSteps) that think every 0.3 s; only turning, the model's yaw and the
// footstep timing run every frame. The record the framework shares (faction, target, orders)
// lives in SoldierState; the rest is here. A transform field is held through its object.
class AI final : public engine::shooter::SoldierState {
 public:
  ENGINE_CLASS(AI);
  // Declared for the scene; no routine reads it.
  engine::Handle<engine::GameObject> weaponObj;
  engine::Handle<engine::shooter::NpcGunner> GunnerComponent;
  engine::Handle<engine::shooter::WeaponRack> RackComponent;
  engine::Handle<engine::shooter::WeaponUnit> HeardWeaponComponent;
  engine::Handle<engine::shooter::NpcVitals> TargetVitalsComponent;
  engine::Handle<engine::shooter::NpcVitals> VitalsComponent;
  std::vector<engine::Handle<engine::physics::Collider>> colliders;
  bool collisionState = false;
  engine::Handle<engine::Animator> AnimStateComponent;
  float animSpeed = 0;
  bool recycleNpcObjOnDeath = false;
  engine::Handle<engine::GameObject> objectWithAnims;
  float randomSpawnChance = 1;
  float runSpeed = 6;
  float walkSpeed = 1;
  float walkAnimSpeed = 1;
  float runAnimSpeed = 1;
  float speedAmt = 1;
  float lastRunTime = 0;
  float idleYaw = 0;
  float movingYaw = 0;
  float yawAmt = 0;
  // The soldier's own object, and the direction of its eye offset (both set when enabled).
  engine::Handle<engine::GameObject> myTransform;
  engine::Vector3 upVec{0, 1, 0};
  bool patrolOnce = false;
  bool walkOnPatrol = true;
  engine::Handle<engine::GameObject> curWayPoint;
  std::int32_t firstWaypoint = 1;
  bool standWatch = false;
  bool followOnUse = false;
  bool playerFollow = false;
  bool animInit = false;
  bool animInitialized = false;
  float commandedTime = 0;
  float talkedTime = 0;
  bool countBackwards = false;
  float pickNextDestDist = 2.5f;
  float spawnTime = 0;
  float vocalVol = 0.7f;
  std::shared_ptr<const engine::AudioClip> stayFx1;
  std::shared_ptr<const engine::AudioClip> stayFx2;
  std::shared_ptr<const engine::AudioClip> followFx1;
  std::shared_ptr<const engine::AudioClip> followFx2;
  std::shared_ptr<const engine::AudioClip> jokeFx2;
  std::int32_t jokeActivate = 33;
  std::int32_t jokeCount = 0;
  std::vector<std::shared_ptr<const engine::AudioClip>> tauntSnds;
  bool cancelAttackTaunt = false;
  float lastTauntTime = 0;
  float tauntDelay = 2;
  float tauntChance = 0.5f;
  float tauntVol = 0.7f;
  std::vector<std::shared_ptr<const engine::AudioClip>> alertSnds;
  float alertVol = 0.7f;
  bool alertTaunt = false;
  engine::Handle<engine::AudioSource> footstepsFx;
  std::vector<std::shared_ptr<const engine::AudioClip>> footSteps;
  float footStepVol = 0.5f;
  float walkStepTime = 1;
  float runStepTime = 1;
  float stepInterval = 0;
  float stepTime = 0;
  float shootRange = 15;
  float attackRange = 30;
  float listenRange = 30;
  float shotDuration = 0;
  float shootAnimSpeed = 1;
  float attackRangeAmt = 30;
  float shootAngle = 3;
  float delayShootTime = 0.35f;
  float randShotDelay = 0.75f;
  bool drawDebugGizmos = false;
  bool targetVisible = false;
  float lastVisibleTime = 0;
  engine::Vector3 targetPos{};
  float targetRadius = 0;
  float attackTime = -16;
  bool attackFinished = true;
  bool turning = false;
  float targetDistance = 0;
  engine::Vector3 targetDirection{};
  std::vector<engine::physics::RaycastHit> hits;
  bool sightBlocked = false;
  bool pursueTarget = false;
  float timeout = 0;
  bool heardTarget = false;
  bool damagedState = false;
  float lastDamageTime = 0;
  std::int32_t searchMask = 0;
  engine::physics::RaycastHit attackHit;

  // Layers 0, 10, 11, 13 and 20: what the sight ray tests.
  static constexpr std::int32_t kSearchMask = 1059841;

  void OnEnable() override;
  void Start() override;

  // Raises the one-shot animInit the first time, lowers it on every later call.
  void InitializeAnim();
  // The sight and hearing test; results stay in the fields.
  void CanSeeTarget();
  // Runs toward the current target (not during a shot, and not as a hunter).
  void SearchTarget();

  engine::Routine SpawnNPC() override;
  engine::Routine StandWatch();
  engine::Routine Patrol();
  engine::Routine AttackTarget();
  engine::Routine Shoot();
  engine::Routine RotateTowards(engine::Vector3 position, float rotationSpeed, float turnTimer,
                                bool attacking);
  engine::Routine UpdateModelYaw();
  engine::Routine PlayFootSteps();

  // Sends the agent to a point at speedAmt; does nothing while a shot runs.
  void TravelToPoint(engine::Vector3 position);
  // The movement animation and footstep interval for a speed.
  void SetSpeed(float speed);
  // The waypoint after the one at 0-based index `curWaypointNumber`, walking the route back and
  // forth.
  engine::Transform* PickNextWaypoint(std::int32_t curWaypointNumber);

  // The player used this soldier: toggles following and counts presses toward a joke.
  void CommandNPC();
  void ChangeFaction(std::int32_t factionChange);

  // Starts a turn, ending the one that runs.
  void startRotation(engine::Vector3 position, float rotationSpeed, float turnTimer,
                     bool attacking);

  // The soldier's eye point: its position raised by eyeHeight along upVec.
  engine::Vector3 eyePosition() const;

 private:
  // Perception poll steps 1 to 3; true when the poll hands over to AttackTarget.
  bool perceive();
  void searchRoster();
  // The movement of a guard or follower: to the post, or after the player.
  void guardOrFollow(bool initializeAnim);
  void followPlayerStep(bool initializeAnim);
  void stop();
  void stopAgent();
  void setAnimState(int state);
  void playClip(const std::shared_ptr<const engine::AudioClip>& clip, float volume);
  void playRandomClip(const std::vector<std::shared_ptr<const engine::AudioClip>>& clips,
                      float volume);
  engine::Handle<engine::AudioSource> addSoldierSource(float volume);
  bool isPlayer(const engine::GameObject* object) const;
  bool isLeanObject(const engine::GameObject* object) const;
  engine::GameObject* leanObject() const;
  bool targetSoldierEnabled() const;
  engine::Vector3 targetLookPoint() const;
  void findPlayerRig();

  engine::RoutineHandle rotation_;
};

}  // namespace game
