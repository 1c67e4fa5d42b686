/*
 * Turns limb pivots each frame from what the animator, agent, gunner and health components report.
 * Start looks those up on this object and its parents; LateUpdate then picks a base pose, advances
 * the stride, updates the kick, flinch and blend values and writes the limb rotations. Those
 * values last between frames, which makes changes of pose gradual. Death takes a separate branch
 * that returns before the walking and aiming rotations are written.
 */
#include "enemies/soldier_pose.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/animator_controller.h"
#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/engine.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/math/quaternion.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/transform.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/shooter/npc_gunner.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/soldier_state.h"

namespace game {

using engine::GameObject;
using engine::Quaternion;

namespace {

void turn(const engine::Handle<GameObject>& limb, float pitch, float yaw, float roll) {
  if (GameObject* object = limb.get()) {
    object->transform().setLocalRotation(Quaternion::Euler(pitch, yaw, roll));
  }
}

// Eases `value` toward `goal` at `rate` per second.
float approach(float value, float goal, float rate, float dt) {
  // The cap stops a long frame from overshooting: at rate 10, a 0.05 s frame covers half the gap
  // and a 0.2 s frame lands on the goal.
  return value + (goal - value) * std::min(1.0f, rate * dt);
}

}  // namespace

void SoldierPose::Start() {
  animator_ = gameObject().getComponent<engine::Animator>();
  agent_ = gameObject().getComponentInParent<engine::NavMeshAgent>();
  gunner_ = gameObject().getComponentInParent<engine::shooter::NpcGunner>();
  vitals_ = gameObject().getComponentInParent<engine::shooter::NpcVitals>();
  soldier_ = gameObject().getComponentInParent<engine::shooter::SoldierState>();
  deadParameter_ = engine::Animator::parameterId("Dead");
  if (const engine::Animator* animator = animator_.get()) {
    if (const auto& controller = animator->controller()) {
      idleState_ = controller->findState("Idle");
      aimState_ = controller->findState("Aim");
      dieState_ = controller->findState("Die");
    }
  }
  if (const engine::shooter::SoldierState* soldier = soldier_.get()) {
    // Taking the current value as already seen keeps a hit from before Start from causing a
    // flinch.
    lastAttacked_ = soldier->attackedTime;
  }
}

SoldierPose::Base SoldierPose::baseFromState() const {
  // Vitals are asked first, so a dead soldier is posed dead whatever state the animator is in.
  const engine::shooter::NpcVitals* vitals = vitals_.get();
  if (vitals != nullptr && vitals->isDead()) {
    return Base::Dead;
  }
  const engine::Animator* animator = animator_.get();
  if (animator == nullptr) {
    return Base::Idle;
  }
  const int state = animator->currentStateIndex();
  // The index fields start at -1, so the test for state >= 0 keeps an unset index from matching an
  // animator that reports -1.
  if (state == dieState_ && state >= 0) {
    return Base::Dead;
  }
  if (state == aimState_ && state >= 0) {
    return Base::Aim;
  }
  if (state == idleState_ && state >= 0) {
    return Base::Idle;
  }
  return state >= 0 ? Base::Move : Base::Idle;
}

void SoldierPose::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  if (engine::Animator* animator = animator_.get()) {
    const engine::shooter::NpcVitals* vitals = vitals_.get();
    if (vitals != nullptr && vitals->isDead() && !animator->getBool(deadParameter_)) {
      animator->setBool(deadParameter_, true);
    }
  }
  const Base base = baseFromState();

  const engine::NavMeshAgent* agent = agent_.get();
  const float speed = agent != nullptr && agent->enabled() ? agent->velocity().magnitude() : 0;
  phase_ += speed * strideRate * dt * 2 * engine::Mathf::PI;
  if (phase_ > 2 * engine::Mathf::PI) {
    phase_ -= 2 * engine::Mathf::PI;
  }
  const float paceBlend = engine::Mathf::Clamp01((speed - walkPace) / (runPace - walkPace));
  const float moving = engine::Mathf::Clamp01(speed / std::max(walkPace, 0.01f));
  // With the default settings, speed 0.5 gives half of walkSwing, 12 degrees, while speed 3.5 lies
  // midway between the two paces and gives 33.
  const float swing = moving * engine::Mathf::Lerp(walkSwing, runSwing, paceBlend);
  const float stride = std::sin(phase_);

  const bool firing = gunner_ && gunner_->firing();
  // Reacts to firing() turning true, not to it staying true; the kick then fades within a sixth of
  // a second.
  if (firing && !wasFiring_) {
    kick_ = 1;
  }
  wasFiring_ = firing;
  kick_ = std::max(0.0f, kick_ - dt * 6);
  if (const engine::shooter::SoldierState* soldier = soldier_.get()) {
    // A changed time means a new hit, which restarts the flinch at full strength; it fades within
    // a quarter of a second.
    if (soldier->attackedTime != lastAttacked_) {
      lastAttacked_ = soldier->attackedTime;
      flinch_ = 1;
    }
  }
  flinch_ = std::max(0.0f, flinch_ - dt * 4);

  aimBlend_ = approach(aimBlend_, base == Base::Aim || firing ? 1.0f : 0.0f, 10, dt);
  deadBlend_ = approach(deadBlend_, base == Base::Dead ? 1.0f : 0.0f, 6, dt);
  if (base == Base::Dead) {
    // Each angle is scaled by deadBlend_, so the body sinks gradually: at 0.5 the torso is pitched
    // 5 degrees and the head 15.
    turn(torso, 10 * deadBlend_, 0, 0);
    turn(head, 30 * deadBlend_, 20 * deadBlend_, 0);
    turn(armLeft, -20 * deadBlend_, 0, 70 * deadBlend_);
    turn(armRight, -20 * deadBlend_, 0, -70 * deadBlend_);
    turn(legLeft, 0, 0, 12 * deadBlend_);
    turn(legRight, 0, 0, -12 * deadBlend_);
    return;
  }

  const float breath = std::sin(engine::Time::time() * 1.7f) * 1.5f * (1 - moving);
  const float torsoPitch = breath + 8 * paceBlend * moving - 10 * flinch_ - 6 * kick_;
  turn(torso, torsoPitch, 0, 0);
  turn(head, -4 * flinch_ - 3 * aimBlend_, 0, 0);
  turn(legLeft, swing * stride, 0, 0);
  turn(legRight, -swing * stride, 0, 0);
  // Arms carry the rifle low while moving, raised to the shoulder while aiming; a round kicks
  // them up.
  const float carry = -35 - 0.4f * swing * stride;
  const float raised = -85 - 10 * kick_;
  // Full aim gives -85, or -95 with a full kick; with no aim the arms stay around -35 and sway
  // with the stride.
  const float armPitch = engine::Mathf::Lerp(carry, raised, aimBlend_);
  turn(armRight, armPitch, 0, 0);
  turn(armLeft, armPitch - 5, 25 * aimBlend_, 0);
}

// Lists the limbs and gait settings; the blends, the phase and the looked-up handles are left out
// because they are worked out while running.
ENGINE_DESCRIBE(SoldierPose) {
  c.field(ENGINE_MEMBER(torso))
      .field(ENGINE_MEMBER(head))
      .field(ENGINE_MEMBER(armLeft))
      .field(ENGINE_MEMBER(armRight))
      .field(ENGINE_MEMBER(legLeft))
      .field(ENGINE_MEMBER(legRight))
      .field(ENGINE_MEMBER(walkSwing))
      .field(ENGINE_MEMBER(runSwing))
      .field(ENGINE_MEMBER(walkPace))
      .field(ENGINE_MEMBER(runPace))
      .field(ENGINE_MEMBER(strideRate));
}

}  // namespace game
