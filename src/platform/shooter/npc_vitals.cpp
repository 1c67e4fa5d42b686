/*
 * Applies hits to a soldier's hit points, lets a hit redirect the soldier's target, and carries
 * out its death. ApplyDamage calls retarget before it subtracts, and calls die when the result is
 * 0 or less. die takes the soldier out of the roster and its spawner, shuts down brain, agent,
 * guns and colliders, and then starts the fall routine and announces the death. The fall runs on
 * this component, which die leaves enabled while it switches the brain off.
 */
#include "platform/shooter/npc_vitals.h"

#include <vector>

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/engine.h"
#include "platform/engine/events/scene_event_relay.h"
#include "platform/engine/math/quaternion.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/shooter/npc_gunner.h"
#include "platform/shooter/npc_roster.h"
#include "platform/shooter/npc_spawner.h"
#include "platform/shooter/shooter_hooks.h"
#include "platform/shooter/soldier_state.h"

namespace engine::shooter {
namespace {

// The attacker handle names the root of the player's hierarchy; the player object the soldier
// knows may be that root or an object inside it.
bool sameBody(GameObject& a, GameObject& b) {
  return a.transform().isChildOf(b.transform()) || b.transform().isChildOf(a.transform());
}

}  // namespace

void NpcVitals::Start() {
  rememberInitial();
}

void NpcVitals::rememberInitial() {
  // Both Start and ApplyDamage come here, because a hit may arrive before Start. The first call
  // wins, so later damage cannot lower the stored value.
  if (!hasInitial_) {
    initialHitPoints_ = hitPoints;
    hasInitial_ = true;
  }
}

void NpcVitals::ApplyDamage(const DamageInfo& damage) {
  if (dead_ || hitPoints <= 0.0f) {
    return;
  }
  rememberInitial();
  // A negative or undefined amount takes nothing off.
  float amount = damage.amount > 0.0f ? damage.amount : 0.0f;
  if (SoldierState* soldier = gameObject().getComponent<SoldierState>()) {
    // Must come before the subtraction, since the 0.65 test reads the hit points from before this
    // hit. From 100, a first hit of 40 leaves 60 and retargets nothing; the next one can, 60 being
    // below 65.
    retarget(*soldier, damage);
    soldier->attackedTime = Time::time();
    GameObject* attacker = damage.attacker.get();
    GameObject* player = soldier->playerObj.get();
    if (damage.kind == DamageKind::Melee && soldier->playerIsBehind && attacker != nullptr &&
        player != nullptr && sameBody(*attacker, *player)) {
      // Taking all remaining hit points makes the subtraction give exactly 0, so the usual death
      // path runs.
      amount = hitPoints;
    }
  }
  hitPoints -= amount;
  if (hitPoints <= 0.0f) {
    die(damage.direction);
  }
}

void NpcVitals::retarget(SoldierState& soldier, const DamageInfo& damage) const {
  GameObject* attacker = damage.attacker.get();
  // Written as a negated less-than, so hit points that are not a number also leave the target
  // alone.
  if (soldier.damaged || soldier.huntPlayer || !(hitPoints < 0.65f * initialHitPoints()) ||
      attacker == nullptr || damage.kind == DamageKind::Explosion) {
    return;
  }
  GameObject* player = soldier.playerObj.get();
  if (player != nullptr && sameBody(*attacker, *player)) {
    // When friendly fire is ignored, `damaged` stays unset, so a later hit from another soldier
    // can still retarget.
    if (!soldier.ignoreFriendlyFire) {
      soldier.target = soldier.playerTransform.get() != nullptr ? soldier.playerTransform : player;
      soldier.targetEyeHeight = soldier.playerAimHeight();
      soldier.playerAttacked = true;
      soldier.TargetAIComponent.reset();
      soldier.damaged = true;
    }
    return;
  }
  SoldierState* other = attacker->getComponentInParent<SoldierState>();
  if (other != nullptr && other != &soldier && other->factionNum != soldier.factionNum) {
    soldier.target = &other->gameObject();
    soldier.TargetAIComponent = other;
    soldier.targetEyeHeight = other->eyeHeight;
    soldier.damaged = true;
  }
}

void NpcVitals::die(Vector3 hitDirection) {
  // Set first, so that a hit caused by the callbacks below is ignored and cannot start a second
  // death.
  dead_ = true;
  GameObject& body = gameObject();
  NavMeshAgent* agent = body.getComponent<NavMeshAgent>();
  if (SoldierState* soldier = body.getComponent<SoldierState>()) {
    NpcRoster* roster = soldier->RosterComponent.get();
    if (roster == nullptr) {
      roster = NpcRoster::find();
    }
    if (roster != nullptr) {
      roster->remove(*soldier);
    }
    if (NpcSpawner* spawner = soldier->SpawnerComponent.get();
        spawner != nullptr && soldier->spawned) {
      spawner->unregisterSpawn(*soldier);
    }
    // The soldier's own agent link takes precedence over the agent found on the body.
    if (soldier->agent) {
      agent = soldier->agent.get();
    }
    soldier->StopAllCoroutines();
    soldier->setEnabled(false);
  }
  if (agent != nullptr) {
    agent->setStopped(true);
    agent->resetPath();
    // The agent would hold the body upright on the mesh.
    agent->setEnabled(false);
  }
  std::vector<NpcGunner*> gunners;
  body.getComponentsInChildren(gunners, true);
  for (NpcGunner* gunner : gunners) {
    gunner->ceaseFire();
  }
  // The body no longer blocks sight or shots.
  std::vector<physics::Collider*> colliders;
  body.getComponentsInChildren(colliders, true);
  for (physics::Collider* collider : colliders) {
    collider->setEnabled(false);
  }
  StartCoroutine(fall(hitDirection));
  // Announced after the shutdown, so listeners find the soldier out of the roster with its
  // colliders off.
  onDeath.invoke();
  SceneEventRelay::notifyDeath(body);
  if (const auto& enemyDied = ShooterHooks::current().enemyDied) {
    enemyDied(*this);
  }
}

Routine NpcVitals::fall(Vector3 direction) {
  Transform& model = fallingModel ? fallingModel->transform() : transform();
  // Topple the way the killing hit pushed, or backwards when it came from straight above.
  Vector3 along{direction.x, 0.0f, direction.z};
  // A hit direction of (0, -1, 0) flattens to zero, which cannot be normalized, so the model's
  // backward direction is used. That is zero as well if the model faces straight up or down, hence
  // the second fallback.
  if (along.sqrMagnitude() < 1e-6f) {
    along = -model.forward();
    along.y = 0.0f;
  }
  if (along.sqrMagnitude() < 1e-6f) {
    along = Vector3::back();
  }
  const Quaternion upright = model.rotation();
  const Quaternion topple = Quaternion::FromToRotation(Vector3::up(), along.normalized());
  const float start = Time::time();
  // A fallTime of 0 or less skips the loop, and with it the division, and the body lies down at
  // once.
  while (fallTime > 0.0f && Time::time() < start + fallTime) {
    // With a fallTime of 0.7, t is 0.5 after 0.35 seconds and the tilt is a quarter done. Each
    // frame starts from the stored upright rotation, so no error builds up.
    const float t = (Time::time() - start) / fallTime;
    // Starts slowly and speeds up, as a body tipping over does.
    model.setRotation(Quaternion::Slerp(Quaternion::identity(), topple, t * t) * upright);
    co_await NextFrame{};
  }
  // The loop ends without drawing t = 1, so the full topple is set here.
  model.setRotation(topple * upright);
  if (bodyRemoveDelay >= 0.0f) {
    co_await WaitForSeconds{bodyRemoveDelay};
    Destroy(gameObject());
  }
}

ENGINE_DESCRIBE(NpcVitals) {
  c.field(ENGINE_MEMBER(hitPoints))
      .field(ENGINE_MEMBER(isEnemy))
      .field(ENGINE_MEMBER(factionWarAgent))
      .field(ENGINE_MEMBER(factionWar))
      .field(ENGINE_MEMBER(deathRange))
      .field(ENGINE_MEMBER(killTallyText1))
      .field(ENGINE_MEMBER(killTallyText2))
      .field(ENGINE_MEMBER(phaseClearedObject))
      .field(ENGINE_MEMBER(factionSpawnObject))
      .field(ENGINE_MEMBER(fallTime))
      .field(ENGINE_MEMBER(bodyRemoveDelay))
      .field(ENGINE_MEMBER(fallingModel))
      .field(ENGINE_MEMBER(onDeath));
}

}  // namespace engine::shooter
