/*
 * Runs a soldier as a group of coroutines. SpawnNPC() waits for the navigation agent, then starts
 * Patrol() or StandWatch(), or AttackTarget() directly when huntPlayer is set. The two idle loops
 * poll perceive(), which updates the target through CanSeeTarget(), and await AttackTarget() until
 * the fight ends; that in turn awaits Shoot(). They share their state in fields: attackFinished
 * blocks travel during a shot, timeout and the heard flags keep a lost target for a while, and
 * stepInterval tells the footstep and model-yaw coroutines whether the soldier moves.
 */
#include "enemies/ai.h"

#include <cmath>

#include "enemies/player_rig.h"
#include "enemies/soldier_debug_overlay.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/math/quaternion.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/transform.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics_world.h"
#include "platform/shooter/npc_gunner.h"
#include "platform/shooter/npc_roster.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/patrol_route.h"
#include "platform/shooter/player_motor.h"
#include "platform/shooter/weapon_rack.h"
#include "platform/shooter/weapon_unit.h"
#include "state/game_variables.h"

namespace game {

using engine::GameObject;
using engine::NextFrame;
using engine::Routine;
using engine::Time;
using engine::Transform;
using engine::Vector3;
using engine::WaitForSeconds;

namespace {

// The numbers are written to the animator's "AnimState" parameter as they are, so they have to
// agree with the values its transitions test.
enum AnimState : int { kIdle = 0, kWalk = 1, kRun = 2, kShoot = 3 };

constexpr std::size_t kSightHits = 64;

// The name is resolved on the first call and the id is kept for every soldier after that.
int animStateId() {
  static const int id = engine::Animator::parameterId("AnimState");
  return id;
}

int attackId() {
  static const int id = engine::Animator::parameterId("Attack");
  return id;
}

engine::Random& random() {
  return engine::Engine::current().random();
}

// Whether `hit` is `object`'s transform or lies inside it.
bool within(const Transform* hit, const GameObject* object) {
  return hit != nullptr && object != nullptr && hit->isChildOf(object->transform());
}

}  // namespace

Vector3 AI::eyePosition() const {
  return transform().position() + upVec * eyeHeight;
}

bool AI::isPlayer(const GameObject* object) const {
  return object != nullptr && object == playerTransform.get();
}

GameObject* AI::leanObject() const {
  const engine::shooter::PlayerMotor* motor = MotorComponent.get();
  return motor != nullptr ? motor->leanObject.get() : nullptr;
}

bool AI::isLeanObject(const GameObject* object) const {
  return object != nullptr && object == leanObject();
}

bool AI::targetSoldierEnabled() const {
  const SoldierState* other = TargetAIComponent.get();
  return other != nullptr && other->enabled();
}

// Needs a target, since it is dereferenced without a test. The height is measured along the
// target's own up direction, and a targetEyeHeight of 0 gives the object's position itself.
Vector3 AI::targetLookPoint() const {
  const Transform& t = target->transform();
  return t.position() + t.up() * targetEyeHeight;
}

void AI::findPlayerRig() {
  const PlayerRig rig = PlayerRig::find();
  setPlayer(rig.player);
  RackComponent = rig.weaponRack;
}

// Makes a fully positional source with linear rolloff and a maximum distance of 10, so a soldier's
// steps and voice are heard only close by. The caller keeps the handle, and OnEnable() uses it to
// avoid adding a second source.
engine::Handle<engine::AudioSource> AI::addSoldierSource(float volume) {
  auto& source = gameObject().addComponent<engine::AudioSource>();
  source.setSpatialBlend(1);
  source.setVolume(volume);
  source.setPitch(1);
  source.setDopplerLevel(0);
  source.setBypassEffects(true);
  source.setBypassListenerEffects(true);
  source.setBypassReverbZones(true);
  source.setMaxDistance(10);
  source.setRolloffMode(engine::AudioRolloffMode::Linear);
  source.setPlayOnAwake(false);
  return &source;
}

void AI::OnEnable() {
  myTransform = &gameObject();
  upVec = Vector3::up();
  startPosition = transform().position();
  timeout = 0;
  // Far enough back that the "attacked in the last six seconds" tests fail from the start: at time
  // 0 they compare 0 with -16 + 6 = -10.
  attackedTime = -16;
  if (jokeFx != nullptr) {
    jokePlaying = -2.0f * static_cast<float>(jokeFx->length());
  }
  // Makes perceive() set up the ignored collisions with the player again after each enabling.
  collisionState = false;
  // A soldier enabled again keeps the sources it made the first time.
  if (!footstepsFx) {
    footstepsFx = addSoldierSource(footStepVol);
  }
  if (!vocalFx) {
    vocalFx = addSoldierSource(vocalVol);
  }
  searchMask = kSearchMask;
  // Room for a sight line through a crowd (a pile of soldiers is dozens of hits), so that the
  // poll does not grow it mid-fight.
  hits.reserve(kSightHits);
  if (!objectWithAnims) {
    // Without a separate model the soldier animates itself; SpawnNPC() tests for this case and
    // then leaves out the model-yaw coroutine.
    objectWithAnims = &gameObject();
  }
  AnimStateComponent = objectWithAnims->getComponent<engine::Animator>();
  findPlayerRig();
  GunnerComponent = gameObject().getComponent<engine::shooter::NpcGunner>();
  VitalsComponent = gameObject().getComponent<engine::shooter::NpcVitals>();
  std::vector<engine::physics::Collider*> found;
  gameObject().getComponentsInChildren(found);
  colliders.assign(found.begin(), found.end());
  attackRangeAmt = attackRange;
  setAnimState(kIdle);
  // Old coroutines are stopped first, so enabling a soldier again does not leave two behaviour
  // loops steering it.
  if (!spawned) {
    StopAllCoroutines();
    StartCoroutine(SpawnNPC());
  }
}

void AI::Start() {
  joinRoster();
  // The player may wake after this soldier; what it missed when enabled is taken now.
  if (!playerObj || !RackComponent) {
    findPlayerRig();
  }
  agent = gameObject().getComponent<engine::NavMeshAgent>();
  // randomSpawnChance is the share of soldiers that stay: with 0.3, a draw of 0.5 destroys this
  // one and a draw of 0.2 keeps it.
  if (random().value() > randomSpawnChance) {
    engine::Destroy(gameObject());
  }
}

void AI::OnPostRender() {
  if (SoldierDebugOverlay::instance().shown()) {
    SoldierDebugOverlay::draw(*this);
  }
}

// The first call raises animInit, which makes the behaviour loops poll again on the next frame
// instead of after 0.3 seconds. The second call lowers it, and as animInitialized stays set, later
// calls keep it down. The quick poll therefore happens only around the first movement.
void AI::InitializeAnim() {
  if (animInit || animInitialized) {
    animInit = false;
  } else {
    animInit = true;
    animInitialized = true;
  }
}

void AI::setAnimState(int state) {
  if (engine::Animator* animator = AnimStateComponent.get()) {
    animator->setInteger(animStateId(), state);
  }
}

void AI::stopAgent() {
  if (engine::NavMeshAgent* navAgent = agent.get()) {
    navAgent->setStopped(true);
  }
}

// Ignored while a shot is in progress, so a soldier does not slide away during the firing
// animation. Callers set speedAmt first, because both the agent and the animation take their speed
// from it.
void AI::TravelToPoint(Vector3 position) {
  if (!attackFinished) {
    return;
  }
  if (engine::NavMeshAgent* navAgent = agent.get()) {
    navAgent->setDestination(position);
    navAgent->setStopped(false);
    navAgent->setSpeed(speedAmt);
  }
  // Comes after setDestination(), because SetSpeed() chooses walk or run only if the agent has a
  // path or is planning one.
  SetSpeed(speedAmt);
}

// Chooses the animation and the footstep interval from the speed and the path together; a speed
// without a path counts as standing. A stepInterval of -1 silences the steps and turns the model
// to its idle yaw.
void AI::SetSpeed(float speed) {
  const engine::NavMeshAgent* navAgent = agent.get();
  // A path still being planned counts: the soldier is about to move.
  const bool hasPath = navAgent != nullptr && (navAgent->hasPath() || navAgent->pathPending());
  if (speed > walkSpeed && hasPath) {
    setAnimState(kRun);
    stepInterval = runStepTime;
  } else if (speed > 0 && hasPath) {
    setAnimState(kWalk);
    stepInterval = walkStepTime;
  } else {
    // Shoot() sets attackTime two seconds ahead, so the shooting pose is not replaced by idle
    // right after a shot.
    if (attackFinished && attackTime < Time::time()) {
      setAnimState(kIdle);
    }
    stepInterval = -1;
  }
}

// Goes back and forth along the route using zero-based numbers: with three waypoints the order is
// 0, 1, 2, 1, 0, 1. countBackwards remembers the direction between calls and flips at either end.
// A route with a single waypoint has no neighbour in either direction, so the range test below
// returns null.
engine::Transform* AI::PickNextWaypoint(std::int32_t curWaypointNumber) {
  const engine::shooter::PatrolRoute* route = patrolRoute.get();
  if (route == nullptr) {
    return nullptr;
  }
  const auto n = static_cast<std::int32_t>(route->waypointCount());
  std::int32_t next = 0;
  if (countBackwards) {
    if (curWaypointNumber <= 0) {
      countBackwards = false;
      next = 1;
    } else {
      next = curWaypointNumber - 1;
    }
  } else if (curWaypointNumber >= n - 1) {
    countBackwards = true;
    next = curWaypointNumber - 1;
  } else {
    next = curWaypointNumber + 1;
  }
  if (next < 0 || next >= n) {
    return nullptr;
  }
  return route->waypoint(static_cast<std::size_t>(next));
}

// The agent stays stopped until TravelToPoint() releases it again.
void AI::stop() {
  speedAmt = 0;
  stopAgent();
  SetSpeed(0);
  if (attackFinished && attackTime < Time::time()) {
    setAnimState(kIdle);
  }
}

// Decides which object to aim at and whether it can be seen. It first drops a target that is
// disabled or inactive, then considers the player by sound and by leaning, and last tests range,
// facing and the sight line. The result is left in targetVisible, with sightBlocked,
// playerIsBehind and pursueTarget giving the detail. It may clear target, so callers have to test
// it again afterwards.
void AI::CanSeeTarget() {
  const float now = Time::time();
  // For the first second after SpawnNPC() has set spawnTime, nothing is looked for and the earlier
  // results stand.
  if (now < spawnTime + 1) {
    return;
  }
  if ((TargetAIComponent && !TargetAIComponent->enabled()) ||
      (target && !target->activeInHierarchy())) {
    target = nullptr;
    TargetAIComponent = nullptr;
    targetVisible = false;
    heardTarget = false;
    return;
  }

  const engine::shooter::PlayerMotor* motor = MotorComponent.get();
  const engine::physics::CapsuleCollider* capsule = motor != nullptr ? motor->capsule() : nullptr;
  const Vector3 eye = eyePosition();
  GameObject* player = playerTransform.get();
  GameObject* lean = leanObject();
  // A soldier of faction 1 leaves the player alone until playerAttacked is set; any other faction
  // considers the player at once.
  if ((factionNum != 1 || playerAttacked) && capsule != nullptr && player != nullptr) {
    const float h = playerAimHeight();
    const float d = Vector3::Distance(eye, player->transform().position() + upVec * h);
    if (huntPlayer) {
      target = player;
      targetEyeHeight = h;
    } else if (!heardPlayer) {
      // A shot draws attention only if the soldier has no target or is already after the player,
      // so it does not pull him out of a fight with another soldier.
      const bool targetIsPlayerSide =
          !target || isPlayer(target.get()) || isLeanObject(target.get());
      const engine::shooter::WeaponRack* rack = RackComponent.get();
      engine::shooter::WeaponUnit* weapon = rack != nullptr ? rack->currentWeapon() : nullptr;
      if (now > motor->dropTime() + 2.5f && d < listenRange && targetIsPlayerSide &&
          weapon != nullptr) {
        HeardWeaponComponent = weapon;
        // A shot stays audible for two seconds after firing starts, which is longer than the 0.3
        // second poll, so a single shot between two polls is not missed.
        if (now < weapon->fireStartTime() + 2 && !weapon->silent) {
          if (isLeanObject(target.get())) {
            targetEyeHeight = 0;
            pursueTarget = true;
          } else {
            target = player;
            targetEyeHeight = h;
          }
          // Hearing alone gives six seconds of pursuit. The function returns before the sight
          // test, and heardPlayer is enough for perceive() to report contact.
          timeout = now + 6;
          heardPlayer = true;
          return;
        }
      }
    }
    if (d < attackRangeAmt) {
      const float leanAmount = std::fabs(motor->leanAmount());
      // A player leaning by more than 0.1 at over two units is aimed at through the lean object,
      // provided the soldier was attacked in the last six seconds or has heard the player. Eye
      // height 0 puts the look point on that object itself.
      if (d > 2 && leanAmount > 0.1f && isPlayer(target.get()) &&
          (now < attackedTime + 6 || heardPlayer) && lean != nullptr) {
        targetEyeHeight = 0;
        target = lean;
      }
      // Goes back to the body once the player has straightened up or come within two units.
      if ((d < 2 || leanAmount < 0.1f) && lean != nullptr && isLeanObject(target.get())) {
        target = player;
        targetEyeHeight = h;
      }
    }
  }

  const bool playerSide = isPlayer(target.get()) || isLeanObject(target.get());
  // Only the player, the lean object or an enabled soldier is worth a ray; for anything else the
  // result is "not visible".
  if (!(playerSide || (target && targetSoldierEnabled()))) {
    targetVisible = false;
    return;
  }

  targetPos = targetLookPoint();
  targetDistance = Vector3::Distance(eye, targetPos);
  targetDirection = (targetPos - eye).normalized();
  // Tested before the ray cast, so targets out of range cost no physics query.
  if (targetDistance > attackRangeAmt) {
    sightBlocked = true;
    targetVisible = false;
    return;
  }
  engine::physics::PhysicsWorld::current().raycastAll(
      eye, targetDirection, targetDistance,
      engine::physics::LayerMask{static_cast<std::uint32_t>(searchMask)}, hits);
  sightBlocked = false;

  const bool sprinting = motor != nullptr && motor->sprinting();
  // An unaware soldier does not notice a player behind him. Hunting, a running timeout, an attack
  // in the last six seconds, a heard shot or a sprinting player each switch this exception off.
  if (!huntPlayer && timeout < now && now > attackedTime + 6 && isPlayer(target.get()) &&
      !heardPlayer && !sprinting) {
    const Vector3 toTarget = (targetPos - eye).normalized();
    // Both vectors have length one, so the product is the cosine of the angle between them: -0.45
    // is about 117 degrees off the facing direction, and a player directly behind gives -1.
    if (Vector3::Dot(toTarget, transform().forward()) < -0.45f) {
      sightBlocked = true;
      playerIsBehind = true;
      targetVisible = false;
      return;
    }
  }
  playerIsBehind = false;

  const engine::physics::Collider* leanCollider =
      motor != nullptr ? motor->leanCollider.get() : nullptr;
  const bool friendlyGuard = !playerAttacked && factionNum == 1;
  GameObject* targetObject = target.get();
  // The first hit that settles the question ends the walk. The target itself leaves the sight
  // clear, the soldier's own colliders are passed over, and anything else blocks it. An empty list
  // also counts as clear.
  for (const engine::physics::RaycastHit& hit : hits) {
    if (within(hit.transform, targetObject)) {
      attackHit = hit;
      break;
    }
    const bool ownHit = within(hit.transform, &gameObject());
    const bool playerBody =
        hit.collider != nullptr && (hit.collider == capsule || hit.collider == leanCollider);
    if (!ownHit || (friendlyGuard && playerBody)) {
      sightBlocked = true;
      break;
    }
  }
  if (!sightBlocked) {
    pursueTarget = isLeanObject(target.get());
    targetVisible = true;
    return;
  }
  // A hidden soldier who fires gives himself away. Shoot() sets attackTime to two seconds after
  // the shot, so one fired at time 10 is heard until 12 by soldiers within listenRange.
  if (const auto* other = dynamic_cast<const AI*>(TargetAIComponent.get());
      other != nullptr && !huntPlayer && other->attackTime > now &&
      Vector3::Distance(transform().position(), other->transform().position()) < listenRange) {
    timeout = now + 6;
    heardTarget = true;
  }
  targetVisible = false;
}

// Runs towards the target's present position, even when it is out of sight. A hunting soldier is
// left alone here, because AttackTarget() already sends him to the player.
void AI::SearchTarget() {
  if (!attackFinished) {
    return;
  }
  if (!isPlayer(target.get()) && !isLeanObject(target.get()) && !targetSoldierEnabled()) {
    // With nothing valid to chase, a timeout of 0 makes the pursuit count as expired the next time
    // AttackTarget() tests it.
    timeout = 0;
    damaged = false;
    return;
  }
  if (!huntPlayer) {
    speedAmt = runSpeed;
    TravelToPoint(target->transform().position());
  }
}

// Refreshes the attack range, then runs CanSeeTarget() and reports whether there is anything to
// fight: a visible target, or something heard while still unseen.
bool AI::perceive() {
  const float now = Time::time();
  // A soldier attacked in the last six seconds looks six times as far, so a range of 30 becomes
  // 180 and he can answer fire from a distance.
  attackRangeAmt = now < attackedTime + 6 ? 6 * attackRange : attackRange;
  const GameObject* player = playerObj.get();
  const engine::shooter::PlayerMotor* motor = MotorComponent.get();
  engine::physics::CapsuleCollider* capsule = motor != nullptr ? motor->capsule() : nullptr;
  if (player != nullptr && player->activeInHierarchy() && !collisionState && capsule != nullptr) {
    engine::physics::PhysicsWorld& world = engine::physics::PhysicsWorld::current();
    // Lets the player's capsule pass through every collider of this soldier. collisionState limits
    // the loop to one run per enabling, after the player and the capsule exist.
    for (const auto& collider : colliders) {
      if (engine::physics::Collider* own = collider.get()) {
        world.ignoreCollision(*own, *capsule);
      }
    }
    collisionState = true;
  }
  CanSeeTarget();
  return (target && targetVisible) || heardPlayer || heardTarget;
}

// Both callers run perceive() just before this, so the search uses the refreshed attackRangeAmt,
// including its sixfold widening.
void AI::searchRoster() {
  if (engine::shooter::NpcRoster* roster = RosterComponent.get()) {
    roster->findClosestTarget(gameObject(), *this, transform().position(), attackRangeAmt,
                              factionNum);
  }
}

void AI::followPlayerStep(bool initializeAnim) {
  const GameObject* player = playerTransform.get();
  if (player == nullptr) {
    stop();
    return;
  }
  const Vector3 playerPosition = player->transform().position();
  const float distance = Vector3::Distance(transform().position(), playerPosition);
  if (distance <= pickNextDestDist) {
    stop();
    return;
  }
  const float now = Time::time();
  // Running starts beyond twice the stopping distance, and walking returns only two seconds after
  // the last running distance was measured. With a pickNextDestDist of 3, the soldier stops at 3,
  // runs beyond 6, and at 5 keeps his present speed until those two seconds are over. This
  // prevents switching gait at every poll.
  if (distance > 2 * pickNextDestDist) {
    speedAmt = runSpeed;
    lastRunTime = now;
  } else if (now > lastRunTime + 2) {
    speedAmt = walkSpeed;
  }
  if (initializeAnim) {
    InitializeAnim();
  }
  TravelToPoint(playerPosition);
}

// An ordered move outranks following. The soldier returns to startPosition, running if ordered and
// walking otherwise, and counts as arrived within pickNextDestDist.
void AI::guardOrFollow(bool initializeAnim) {
  if (orderedMove || !followPlayer) {
    if (Vector3::Distance(transform().position(), startPosition) > pickNextDestDist) {
      speedAmt = orderedMove ? runSpeed : walkSpeed;
      InitializeAnim();
      TravelToPoint(startPosition);
    } else {
      stop();
    }
    return;
  }
  followPlayerStep(initializeAnim);
}

// Prepares the agent and hands over to one behaviour. StandWatch() and Patrol() also come back
// here when huntPlayer is turned on during their loops, and end themselves so that the hunt takes
// their place.
Routine AI::SpawnNPC() {
  co_await WaitForSeconds{0.1f};
  engine::NavMeshAgent* navAgent = gameObject().getComponent<engine::NavMeshAgent>();
  agent = navAgent;
  if (navAgent == nullptr) {
    co_return;
  }
  navAgent->setEnabled(false);
  navAgent->setEnabled(true);
  navAgent->setSpeed(runSpeed);
  navAgent->setAcceleration(60);
  // The agent gets one more frame to find the mesh. If it is still off it, the coroutine ends here
  // and no behaviour loop is started.
  if (!navAgent->isOnNavMesh()) {
    co_await NextFrame{};
    if (!agent || !agent->isOnNavMesh()) {
      engine::Log::info(
          "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or "
          "reposition NPC closer to navmesh.");
      co_return;
    }
  }
  spawnTime = Time::time();
  StartCoroutine(PlayFootSteps());
  // Only a separate model gets its own yaw; on the soldier's own object it would overwrite the
  // turning done by RotateTowards().
  if (objectWithAnims.get() != &gameObject()) {
    StartCoroutine(UpdateModelYaw());
  }

  GameObject* player = playerTransform.get();
  if (huntPlayer) {
    // Leaving faction 1 lifts the rule in CanSeeTarget() that spares the player.
    factionNum = 2;
    target = player;
    targetEyeHeight = playerAimHeight();
    if (player != nullptr) {
      lastVisibleTargetPosition = targetLookPoint();
    }
    attackRange = 2048;
    StartCoroutine(AttackTarget());
    speedAmt = runSpeed;
    if (player != nullptr) {
      TravelToPoint(player->transform().position());
    }
    co_return;
  }

  const engine::shooter::PatrolRoute* route = patrolRoute.get();
  // firstWaypoint counts from 1 while the route counts from 0, so 1 stands for waypoint(0); 0 or a
  // number past the end falls through to guarding.
  if (!standWatch && route != nullptr && firstWaypoint >= 1 &&
      static_cast<std::size_t>(firstWaypoint) <= route->waypointCount()) {
    if (Transform* first = route->waypoint(static_cast<std::size_t>(firstWaypoint - 1))) {
      curWayPoint = &first->gameObject();
      speedAmt = runSpeed;
      // The first waypoint becomes the guard point as well, so an ordered move during the patrol
      // leads back to it.
      startPosition = first->position();
      TravelToPoint(first->position());
      StartCoroutine(Patrol());
      co_return;
    }
  } else if (!standWatch && route != nullptr) {
    engine::Log::warning("AI " + gameObject().path() + ": firstWaypoint " +
                         std::to_string(firstWaypoint) + " is not on the route of " +
                         std::to_string(route->waypointCount()) + " waypoints; guarding instead");
  }
  TravelToPoint(startPosition);
  StartCoroutine(StandWatch());
}

// Guards or follows between fights. Awaiting AttackTarget() suspends this loop for the length of a
// fight, so the two do not give the agent opposing destinations.
Routine AI::StandWatch() {
  for (;;) {
    if (huntPlayer) {
      StartCoroutine(SpawnNPC());
      co_return;
    }
    if (perceive()) {
      co_await AttackTarget();
    } else {
      searchRoster();
    }
    // For two seconds after a shot the soldier holds his ground instead of walking back at once.
    if (attackTime < Time::time()) {
      guardOrFollow(true);
    }
    if (animInit) {
      co_await NextFrame{};
    } else {
      co_await WaitForSeconds{0.3f};
    }
  }
}

// Walks the route one waypoint at a time and becomes StandWatch() when the route ends or cannot be
// used. Each such change starts the new loop and then leaves this one, so that only one idle loop
// is left running.
Routine AI::Patrol() {
  for (;;) {
    if (huntPlayer) {
      StartCoroutine(SpawnNPC());
      co_return;
    }
    const engine::shooter::PatrolRoute* route = patrolRoute.get();
    const GameObject* waypoint = curWayPoint.get();
    if (route == nullptr || waypoint == nullptr) {
      StartCoroutine(StandWatch());
      co_return;
    }
    const Vector3 p = waypoint->transform().position();
    const float d = Vector3::Distance(p, transform().position());
    const int i = route->indexOf(waypoint->transform());
    if (i < 0) {
      engine::Log::warning("AI " + gameObject().path() +
                           ": the current waypoint is not on the patrol route; guarding instead");
      StartCoroutine(StandWatch());
      co_return;
    }
    const int last = static_cast<int>(route->waypointCount()) - 1;
    // The patrol ends within pickNextDestDist of the last waypoint of a one-time route, or of the
    // only waypoint of a route. With four waypoints and patrolOnce, that is index 3.
    const bool handOver = d < pickNextDestDist && ((patrolOnce && i == last) || last == 0);
    if (handOver) {
      speedAmt = 0;
      // StandWatch() guards startPosition, so the soldier stays at the waypoint he has reached.
      startPosition = p;
      StartCoroutine(StandWatch());
      co_return;
    }
    if (!(patrolOnce && i == last) && d < pickNextDestDist) {
      // Only curWayPoint changes here; p still holds the waypoint just reached, so the next one is
      // headed for at the following poll. A null result makes that poll switch to guarding.
      Transform* next = PickNextWaypoint(i);
      curWayPoint = next != nullptr ? &next->gameObject() : nullptr;
      if (spawned) {
        walkOnPatrol = true;
      }
    }

    if (perceive()) {
      co_await AttackTarget();
      co_await WaitForSeconds{0.3f};
      continue;
    }
    searchRoster();
    if (attackTime >= Time::time()) {
      co_await WaitForSeconds{0.3f};
      continue;
    }

    // With both flags set the soldier keeps to his route. An ordered move alone sends him to
    // startPosition to guard, and followPlayer alone sends him after the player.
    if (orderedMove && followPlayer) {
      speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
      TravelToPoint(p);
    } else if (orderedMove) {
      if (Vector3::Distance(transform().position(), startPosition) > pickNextDestDist) {
        speedAmt = runSpeed;
        TravelToPoint(startPosition);
      } else {
        stop();
        StartCoroutine(StandWatch());
        co_return;
      }
    } else if (followPlayer) {
      followPlayerStep(false);
    } else {
      speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
      TravelToPoint(p);
    }
    co_await WaitForSeconds{0.3f};
  }
}

// One source carries the voice lines, so a new clip takes the place of the one before. The slight
// random pitch keeps repeated lines from sounding identical.
void AI::playClip(const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
  engine::AudioSource* voice = vocalFx.get();
  if (voice == nullptr || clip == nullptr) {
    return;
  }
  voice->setVolume(volume);
  voice->setPitch(random().range(0.94f, 1.0f));
  voice->setSpatialBlend(1);
  voice->setClip(clip);
  voice->Play();
}

void AI::playRandomClip(const std::vector<std::shared_ptr<const engine::AudioClip>>& clips,
                        float volume) {
  if (clips.empty()) {
    return;
  }
  playClip(clips[static_cast<std::size_t>(random().range(0, static_cast<int>(clips.size())))],
           volume);
}

// Fights the current target until it is lost, then returns to the loop that awaited it. Each pass
// plays a voice line if one is due, picks up the chase, tests visibility, and then fires, pursues
// or gives up.
Routine AI::AttackTarget() {
  for (;;) {
    if (Time::timeSinceLevelLoad() < 1) {
      co_await WaitForSeconds{1};
    }
    // A target that has gone, or a soldier who has been disabled, ends the fight and clears what
    // was heard, so perceive() does not restart it from old contact.
    if (!target || (TargetAIComponent && !TargetAIComponent->enabled() && !huntPlayer)) {
      damaged = false;
      heardPlayer = false;
      heardTarget = false;
      timeout = 0;
      TargetAIComponent = nullptr;
      co_return;
    }
    float now = Time::time();
    const bool playerDead = PlayerStats::playerIsDead;
    // Taunts wait until the alert line of this fight has been played, unless the soldier has none.
    // The alert also sets lastTauntTime, so tauntDelay separates the two.
    if (now > lastTauntTime + tauntDelay && random().value() < tauntChance &&
        (alertTaunt || alertSnds.empty()) && !playerDead && !tauntSnds.empty()) {
      playRandomClip(tauntSnds, tauntVol);
      lastTauntTime = now;
    }
    if (!alertTaunt && !alertSnds.empty()) {
      playRandomClip(alertSnds, alertVol);
      lastTauntTime = now;
      alertTaunt = true;
    }

    const float dist = Vector3::Distance(transform().position(), target->transform().position());
    GameObject* player = playerTransform.get();
    if (huntPlayer) {
      InitializeAnim();
      target = player;
      speedAmt = runSpeed;
      if (player != nullptr) {
        TravelToPoint(player->transform().position());
      }
      // Without a player the next pass finds the empty target at the top and ends the coroutine.
      if (!target) {
        continue;
      }
    } else {
      if (heardPlayer && (isPlayer(target.get()) || isLeanObject(target.get()))) {
        InitializeAnim();
        speedAmt = runSpeed;
        SearchTarget();
      }
      if (heardTarget) {
        InitializeAnim();
        speedAmt = runSpeed;
        SearchTarget();
      }
      if (dist > attackRangeAmt) {
        target = nullptr;
        speedAmt = walkSpeed;
        co_return;
      }
    }

    GameObject* lean = leanObject();
    // Taken before CanSeeTarget(), which may clear the target that targetLookPoint() dereferences.
    lastVisibleTargetPosition =
        pursueTarget && lean != nullptr ? lean->transform().position() : targetLookPoint();
    CanSeeTarget();

    bool shot = false;
    now = Time::time();
    if (targetVisible) {
      // Each sighting renews six seconds of pursuit: a target last seen at time 20 is chased until
      // 26.
      timeout = now + 6;
      if (dist > shootRange) {
        if (!huntPlayer) {
          SearchTarget();
        }
      } else {
        if (!turning) {
          // Within shooting range the soldier stands still and turns for up to two seconds. The
          // turn runs as its own coroutine, so this loop can go on testing the angle.
          startRotation(lastVisibleTargetPosition, 20, 2, true);
        }
        speedAmt = 0;
        SetSpeed(0);
        if (engine::NavMeshAgent* navAgent = agent.get()) {
          navAgent->setSpeed(0);
        }
      }
      InitializeAnim();
      speedAmt = runSpeed;
      Vector3 toAim = lastVisibleTargetPosition - eyePosition();
      // Only the horizontal angle counts, so a target on a roof straight ahead is at 0 degrees.
      toAim.y = 0;
      const float angle = Vector3::Angle(transform().forward(), toAim);
      // Firing waits until the turn has brought the target inside shootAngle: with a limit of 30,
      // a target 45 degrees to the side is not shot at yet.
      if (dist < shootRange && angle < shootAngle && !PlayerStats::playerIsDead) {
        if (attackFinished) {
          co_await Shoot();
          shot = true;
        } else {
          speedAmt = 0;
          SetSpeed(0);
          stopAgent();
        }
      }
    }
    // Skipped after a shot, because the awaited Shoot() has taken time and the value in now dates
    // from before it.
    if (!shot && !targetVisible && !huntPlayer && attackFinished) {
      if (timeout <= now) {
        heardPlayer = false;
        heardTarget = false;
        // Cleared on giving up, so the next fight opens with an alert line again.
        alertTaunt = false;
        speedAmt = 0;
        SetSpeed(0);
        stopAgent();
        target = nullptr;
        co_return;
      }
      InitializeAnim();
      speedAmt = runSpeed;
      SetSpeed(runSpeed);
      SearchTarget();
    }
    if (animInit) {
      co_await NextFrame{};
    } else {
      co_await WaitForSeconds{0.3f};
    }
  }
}

// Holds attackFinished down from the first frame to the last, which stops TravelToPoint(),
// SearchTarget() and a second shot in the meantime. With a delayShootTime of 0.4 and a
// shotDuration of 1.5, the gun fires at 0.4 seconds and the soldier is free again after 2.3 to
// 3.05 seconds.
Routine AI::Shoot() {
  attackFinished = false;
  speedAmt = 0;
  SetSpeed(0);
  stopAgent();
  setAnimState(kShoot);
  if (engine::Animator* animator = AnimStateComponent.get()) {
    animator->setTrigger(attackId());
  }
  // Gives the attack animation time to raise the weapon. The gunner is looked up after the wait,
  // since it may have gone in the meantime.
  co_await WaitForSeconds{delayShootTime};
  if (engine::shooter::NpcGunner* gunner = GunnerComponent.get()) {
    gunner->fire();
  }
  if (cancelAttackTaunt) {
    if (engine::AudioSource* voice = vocalFx.get()) {
      voice->Stop();
    }
  }
  attackTime = Time::time() + 2;
  co_await WaitForSeconds{delayShootTime + random().range(shotDuration, shotDuration + 0.75f)};
  attackFinished = true;
  setAnimState(kIdle);
}

// Stops the previous turn first, so two coroutines do not pull the soldier in different
// directions.
void AI::startRotation(Vector3 position, float rotationSpeed, float turnTimer, bool attacking) {
  StopCoroutine(rotation_);
  rotation_ = StartCoroutine(RotateTowards(position, rotationSpeed, turnTimer, attacking));
}

// Turns the soldier on the spot until turnTimer runs out or cancelRotate is set. The look point is
// worked out anew each frame: a pursued leaning player comes first, then a live target when
// attacking, and otherwise the fixed position passed in.
Routine AI::RotateTowards(Vector3 position, float rotationSpeed, float turnTimer, bool attacking) {
  const float startTime = Time::time();
  SetSpeed(0);
  stopAgent();
  while (Time::time() < startTime + turnTimer && !cancelRotate) {
    turning = true;
    Vector3 lookPoint = position;
    GameObject* lean = leanObject();
    if (pursueTarget && lean != nullptr) {
      position = lean->transform().position();
      lookPoint = lastVisibleTargetPosition;
    } else if (target && attacking && (isPlayer(target.get()) || targetSoldierEnabled())) {
      lookPoint = targetLookPoint();
      lastVisibleTargetPosition = lookPoint;
    } else {
      lastVisibleTargetPosition = lookPoint;
    }
    const Vector3 v = lookPoint - transform().position();
    if (v.x == 0 || v.z == 0) {
      break;
    }
    const engine::Quaternion facing = engine::Quaternion::LookRotation(Vector3{v.x, 0, v.z});
    // Covers a share of the remaining angle each frame, so the turn slows as it closes in: a
    // rotationSpeed of 20 at 0.02 seconds a frame covers 0.4 of what is left.
    const engine::Quaternion turned = engine::Quaternion::Slerp(transform().rotation(), facing,
                                                                rotationSpeed * Time::deltaTime());
    // Keeps only the yaw, so the soldier stays upright.
    transform().setRotation(engine::Quaternion::Euler(0, turned.eulerAngles().y, 0));
    co_await NextFrame{};
  }
  turning = false;
  // Uses up the cancel request, which would otherwise end the next turn before it began.
  cancelRotate = false;
}

// Swings the model between idleYaw and movingYaw at 180 degrees a second, so a difference of 90
// takes half a second. A positive stepInterval is the sign that the soldier is moving.
Routine AI::UpdateModelYaw() {
  for (;;) {
    const float goal = stepInterval > 0 ? movingYaw : idleYaw;
    yawAmt = engine::Mathf::MoveTowardsAngle(yawAmt, goal, 180 * Time::deltaTime());
    if (GameObject* model = objectWithAnims.get()) {
      model->transform().setLocalRotation(engine::Quaternion::Euler(0, yawAmt, 0));
    }
    co_await NextFrame{};
  }
}

Routine AI::PlayFootSteps() {
  for (;;) {
    engine::AudioSource* steps = footstepsFx.get();
    if (!footSteps.empty() && stepInterval > 0 && steps != nullptr) {
      steps->setPitch(1);
      steps->setVolume(footStepVol);
      const auto pick = random().range(0, static_cast<int>(footSteps.size()));
      steps->PlayOneShot(footSteps[static_cast<std::size_t>(pick)]);
    }
    // The step interval doubles as the wait, so a change from walk to run takes effect after the
    // current step. While standing, it is checked every frame so that the first step is heard at
    // once.
    if (stepInterval > 0) {
      co_await WaitForSeconds{stepInterval};
    } else {
      co_await NextFrame{};
    }
  }
}

// Switches a faction 1 soldier between following and staying, at most once every half second, and
// counts quick repeated calls towards a joke.
void AI::CommandNPC() {
  const float now = Time::time();
  if (factionNum == 1 && followOnUse && now > commandedTime + 0.5f) {
    orderedMove = false;
    cancelRotate = false;
    commandedTime = now;
    if (attackFinished && !turning) {
      if (const GameObject* player = playerTransform.get()) {
        startRotation(player->transform().position(), 10, 2, false);
      }
    }
    if (followPlayer) {
      playVoiceLine(stayFx1, stayFx2, 1);
      // The spot where he is told to stay becomes the guard point that guardOrFollow() holds.
      startPosition = transform().position();
      followPlayer = false;
    } else {
      playVoiceLine(followFx1, followFx2, 1);
      followPlayer = true;
    }
  }
  if (jokeFx != nullptr && factionNum == 1 && followOnUse) {
    float reference = now;
    if (jokeCount != 0) {
      reference = talkedTime;
    } else {
      talkedTime = now;
    }
    // Counts calls less than half a second apart; a slower one sets the count back to 0. With a
    // jokeActivate of 3, the first three quick calls return below and the fourth plays the joke.
    if (now < reference + 0.5f) {
      talkedTime = now;
      jokeCount += 1;
      if (jokeCount <= jokeActivate) {
        return;
      }
      // With a second joke available, each of the two is played about half the time.
      const bool second = jokeFx2 != nullptr && random().value() <= 0.5f;
      if (engine::AudioSource* voice = vocalFx.get()) {
        voice->setPitch(random().range(0.94f, 1.0f));
        voice->setSpatialBlend(1);
        voice->setClip(second ? jokeFx2 : jokeFx);
        voice->Play();
      }
      jokePlaying = now;
      jokeCount = 0;
    } else {
      jokeCount = 0;
    }
  }
}

void AI::ChangeFaction(std::int32_t factionChange) {
  // The target was chosen under the old faction, so it is dropped and the next poll chooses again.
  target = nullptr;
  factionNum = factionChange;
}

// inherit() takes in what SoldierState describes, so this list holds only what AI adds to it.
ENGINE_DESCRIBE(AI) {
  c.inherit<engine::shooter::SoldierState>()
      .field(ENGINE_MEMBER(weaponObj))
      .field(ENGINE_MEMBER(GunnerComponent))
      .field(ENGINE_MEMBER(RackComponent))
      .field(ENGINE_MEMBER(HeardWeaponComponent))
      .field(ENGINE_MEMBER(TargetVitalsComponent))
      .field(ENGINE_MEMBER(VitalsComponent))
      .field(ENGINE_MEMBER(collisionState))
      .field(ENGINE_MEMBER(AnimStateComponent))
      .field(ENGINE_MEMBER(animSpeed))
      .field(ENGINE_MEMBER(recycleNpcObjOnDeath))
      .field(ENGINE_MEMBER(objectWithAnims))
      .field(ENGINE_MEMBER(randomSpawnChance))
      .field(ENGINE_MEMBER(runSpeed))
      .field(ENGINE_MEMBER(walkSpeed))
      .field(ENGINE_MEMBER(walkAnimSpeed))
      .field(ENGINE_MEMBER(runAnimSpeed))
      .field(ENGINE_MEMBER(speedAmt))
      .field(ENGINE_MEMBER(lastRunTime))
      .field(ENGINE_MEMBER(idleYaw))
      .field(ENGINE_MEMBER(movingYaw))
      .field(ENGINE_MEMBER(yawAmt))
      .field(ENGINE_MEMBER(myTransform))
      .field(ENGINE_MEMBER(upVec))
      .field(ENGINE_MEMBER(patrolOnce))
      .field(ENGINE_MEMBER(walkOnPatrol))
      .field(ENGINE_MEMBER(curWayPoint))
      .field(ENGINE_MEMBER(firstWaypoint))
      .field(ENGINE_MEMBER(standWatch))
      .field(ENGINE_MEMBER(followOnUse))
      .field(ENGINE_MEMBER(playerFollow))
      .field(ENGINE_MEMBER(animInit))
      .field(ENGINE_MEMBER(animInitialized))
      .field(ENGINE_MEMBER(commandedTime))
      .field(ENGINE_MEMBER(talkedTime))
      .field(ENGINE_MEMBER(countBackwards))
      .field(ENGINE_MEMBER(pickNextDestDist))
      .field(ENGINE_MEMBER(spawnTime))
      .field(ENGINE_MEMBER(vocalVol))
      .field(ENGINE_MEMBER(stayFx1))
      .field(ENGINE_MEMBER(stayFx2))
      .field(ENGINE_MEMBER(followFx1))
      .field(ENGINE_MEMBER(followFx2))
      .field(ENGINE_MEMBER(jokeFx2))
      .field(ENGINE_MEMBER(jokeActivate))
      .field(ENGINE_MEMBER(jokeCount))
      .field(ENGINE_MEMBER(tauntSnds))
      .field(ENGINE_MEMBER(cancelAttackTaunt))
      .field(ENGINE_MEMBER(lastTauntTime))
      .field(ENGINE_MEMBER(tauntDelay))
      .field(ENGINE_MEMBER(tauntChance))
      .field(ENGINE_MEMBER(tauntVol))
      .field(ENGINE_MEMBER(alertSnds))
      .field(ENGINE_MEMBER(alertVol))
      .field(ENGINE_MEMBER(alertTaunt))
      .field(ENGINE_MEMBER(footstepsFx))
      .field(ENGINE_MEMBER(footSteps))
      .field(ENGINE_MEMBER(footStepVol))
      .field(ENGINE_MEMBER(walkStepTime))
      .field(ENGINE_MEMBER(runStepTime))
      .field(ENGINE_MEMBER(stepInterval))
      .field(ENGINE_MEMBER(stepTime))
      .field(ENGINE_MEMBER(shootRange))
      .field(ENGINE_MEMBER(attackRange))
      .field(ENGINE_MEMBER(listenRange))
      .field(ENGINE_MEMBER(shotDuration))
      .field(ENGINE_MEMBER(shootAnimSpeed))
      .field(ENGINE_MEMBER(attackRangeAmt))
      .field(ENGINE_MEMBER(shootAngle))
      .field(ENGINE_MEMBER(delayShootTime))
      .field(ENGINE_MEMBER(randShotDelay))
      .field(ENGINE_MEMBER(drawDebugGizmos))
      .field(ENGINE_MEMBER(targetVisible))
      .field(ENGINE_MEMBER(lastVisibleTime))
      .field(ENGINE_MEMBER(targetPos))
      .field(ENGINE_MEMBER(targetRadius))
      .field(ENGINE_MEMBER(attackTime))
      .field(ENGINE_MEMBER(attackFinished))
      .field(ENGINE_MEMBER(turning))
      .field(ENGINE_MEMBER(targetDistance))
      .field(ENGINE_MEMBER(targetDirection))
      .field(ENGINE_MEMBER(sightBlocked))
      .field(ENGINE_MEMBER(pursueTarget))
      .field(ENGINE_MEMBER(timeout))
      .field(ENGINE_MEMBER(heardTarget))
      .field(ENGINE_MEMBER(damagedState))
      .field(ENGINE_MEMBER(lastDamageTime))
      .field(ENGINE_MEMBER(searchMask))
      .operation(ENGINE_MEMBER(CommandNPC))
      .operation(ENGINE_MEMBER(ChangeFaction));
}

}  // namespace game
