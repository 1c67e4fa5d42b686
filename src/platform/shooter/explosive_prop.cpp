/*
 * Runs a prop from damage or fuse to explosion. ApplyDamage, the fuse coroutine and direct calls
 * all end in detonate, which lets only the first through, switches the prop to its wrecked state,
 * plays the sound and visuals, and then calls blast. blast gathers victims and rigid bodies from
 * one overlap query, pushes the bodies and then deals the damage, which can set off other props
 * within the same call.
 */
#include "platform/shooter/explosive_prop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/log.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/shooter/blast_effect.h"
#include "platform/shooter/shooter_hooks.h"

namespace engine::shooter {
namespace {

float effectsVolume() {
  // Without a hook the volume is 0, so explosions are silent.
  const auto& hook = ShooterHooks::current().effectsVolume;
  return hook ? Mathf::Clamp01(hook()) : 0.0f;
}

}  // namespace

void ExplosiveProp::Start() {
  if (fuseTime >= 0) {
    StartCoroutine(fuse(fuseTime));
  }
}

Routine ExplosiveProp::fuse(float seconds) {
  co_await WaitForSeconds{seconds};
  // Does nothing if damage set the prop off before the fuse ran out.
  detonate();
}

Routine ExplosiveProp::removeLater(float seconds) {
  co_await WaitForSeconds{seconds};
  Destroy(gameObject());
}

void ExplosiveProp::ApplyDamage(const DamageInfo& damage) {
  if (detonated_) {
    return;
  }
  // Subtracting a NaN would turn hitPoints into NaN, and the test against 0 below would then never
  // succeed again.
  if (!std::isfinite(damage.amount)) {
    Log::warning("ExplosiveProp on " + gameObject().path() +
                 ": damage that is not a number is ignored");
    return;
  }
  // A hit without an attacker keeps the earlier one to blame.
  if (damage.attacker) {
    attacker_ = damage.attacker;
  }
  hitPoints -= damage.amount;
  if (hitPoints <= 0) {
    detonate();
  }
}

void ExplosiveProp::applyDamage(float amount) {
  DamageInfo damage;
  damage.amount = amount;
  damage.point = transform().position();
  ApplyDamage(damage);
}

void ExplosiveProp::detonate() {
  if (detonated_ || isDestroyed()) {
    return;
  }
  // Set before the blast, because a neighbour that goes off in turn may damage this prop while
  // blast is still running; the flag ends that recursion.
  detonated_ = true;
  detonateTime_ = Time::time();
  if (disableOnDetonate) {
    for (const auto& component : gameObject().components()) {
      if (auto* renderer = dynamic_cast<MeshRenderer*>(component.get())) {
        renderer->setEnabled(false);
      } else if (auto* collider = dynamic_cast<physics::Collider*>(component.get())) {
        collider->setEnabled(false);
      }
    }
  }
  // Hiding comes before showing, so an object in both lists ends up active.
  for (const Handle<GameObject>& object : hideOnDetonate) {
    if (object) {
      object->setActive(false);
    }
  }
  for (const Handle<GameObject>& object : showOnDetonate) {
    if (object) {
      object->setActive(true);
    }
  }
  playExplosionSound();
  if (showBlast && gameObject().activeInHierarchy()) {
    // The default radius 6 gives a fireball of 2.4; the limits take hold below 1.25 and above 10.
    BlastEffect::spawn(transform().position(), std::clamp(blastRadius * 0.4f, 0.5f, 4.0f));
  }
  blast();
  // The lists above may have switched this object off, so it is checked again before a coroutine
  // starts.
  if (removeAfter >= 0 && gameObject().activeInHierarchy()) {
    StartCoroutine(removeLater(removeAfter));
  }
}

void ExplosiveProp::playExplosionSound() {
  if (explosionSound == nullptr || !gameObject().activeInHierarchy()) {
    return;
  }
  auto* source = gameObject().getComponent<AudioSource>();
  if (source == nullptr) {
    // Only a source created here gets these settings; one already on the object keeps its own.
    source = &gameObject().addComponent<AudioSource>();
    source->setPlayOnAwake(false);
    source->setSpatialBlend(1);
    source->setMaxDistance(120);
  }
  source->PlayOneShot(explosionSound, volume * effectsVolume());
}

bool ExplosiveProp::isOwn(const physics::Collider& collider) const {
  return collider.transform().isChildOf(transform());
}

void ExplosiveProp::blast() {
  // Written as a negation so that a NaN radius is refused too; share divides by the radius.
  if (!physics::PhysicsWorld::exists() || !(blastRadius > 0)) {
    return;
  }
  const Vector3 center = transform().position();
  physics::PhysicsWorld::current().overlapSphere(center, blastRadius, physics::LayerMask{blastMask},
                                                 overlap_, physics::TriggerQuery::Ignore);
  victims_.clear();
  bodies_.clear();
  for (physics::Collider* collider : overlap_) {
    if (isOwn(*collider)) {
      continue;
    }
    const Vector3 point = collider->transform().position();
    // Measured to the collider's origin, not its surface, so a large collider can be farther than
    // blastRadius; share clamps that.
    const float distance = Vector3::Distance(center, point);
    if (Damageable* target = findDamageable(collider->gameObject())) {
      // Several colliders can lead to the same target; one entry with the shortest distance is
      // kept, so it is hurt once.
      auto known = std::find_if(victims_.begin(), victims_.end(),
                                [target](const Victim& v) { return v.target == target; });
      if (known == victims_.end()) {
        victims_.push_back({target, point, distance});
      } else if (distance < known->distance) {
        *known = {target, point, distance};
      }
    }
    physics::Rigidbody* body = collider->attachedRigidbody();
    if (body != nullptr && !body->isKinematic() &&
        std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) {
      bodies_.push_back(body);
    }
  }
  // With radius 6 and falloff 0.75, distance 3 gives 1 - 0.75 * 0.5 = 0.625, so 150 damage becomes
  // 93.75; at the edge 0.25 is left.
  const auto share = [this](float distance) {
    return 1.0f - Mathf::Clamp01(falloff) * Mathf::Clamp01(distance / blastRadius);
  };
  const auto away = [center](Vector3 point) {
    const Vector3 offset = point - center;
    // A point at the centre has no direction to normalize, so it is pushed straight up.
    return offset.magnitude() > 1e-4f ? offset.normalized() : Vector3::up();
  };
  // Pushes use the body's own origin, not the collider's, and come before ApplyDamage runs other
  // components' code.
  for (physics::Rigidbody* body : bodies_) {
    const Vector3 point = body->transform().position();
    body->addForce(away(point) * (blastForce * share(Vector3::Distance(center, point))));
  }
  // A prop set off here blasts with its own lists; this one cannot blast again.
  for (const Victim& victim : victims_) {
    DamageInfo damage;
    damage.kind = DamageKind::Explosion;
    damage.amount = blastDamage * share(victim.distance);
    damage.point = victim.point;
    damage.direction = away(victim.point);
    damage.force = blastForce * share(victim.distance);
    damage.attacker = attacker_;
    victim.target->ApplyDamage(damage);
  }
}

ENGINE_DESCRIBE(ExplosiveProp) {
  c.field(ENGINE_MEMBER(hitPoints))
      .field(ENGINE_MEMBER(blastRadius))
      .field(ENGINE_MEMBER(blastDamage))
      .field(ENGINE_MEMBER(blastForce))
      .field(ENGINE_MEMBER(falloff))
      .field(ENGINE_MEMBER(blastMask))
      .field(ENGINE_MEMBER(showOnDetonate))
      .field(ENGINE_MEMBER(hideOnDetonate))
      .field(ENGINE_MEMBER(disableOnDetonate))
      .field(ENGINE_MEMBER(showBlast))
      .field(ENGINE_MEMBER(explosionSound))
      .field(ENGINE_MEMBER(volume))
      .field(ENGINE_MEMBER(fuseTime))
      .field(ENGINE_MEMBER(removeAfter))
      .operation(ENGINE_MEMBER(applyDamage))
      .operation(ENGINE_MEMBER(detonate));
}

}  // namespace engine::shooter
