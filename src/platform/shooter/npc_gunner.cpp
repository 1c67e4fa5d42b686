/*
 * Fires a soldier's bursts as a coroutine: each round looks up the target anew, shows the flash,
 * plays the shot, rolls for a hit and passes the damage to the first thing struck. fire starts the
 * burst and ceaseFire stops it, while aimAtTarget and targetDown share the victim fields that let
 * the waits end early. fireRound finds its target apart from those fields, and so still shoots at
 * a target that has no Damageable.
 */
#include "platform/shooter/npc_gunner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "platform/physics/physics_world.h"
#include "platform/shooter/damage.h"
#include "platform/shooter/shooter_hooks.h"
#include "platform/shooter/soldier_state.h"

namespace engine::shooter {
namespace {

// A rifle crack heard from a distance: a sharp burst of noise over a short low thump, made once.
std::shared_ptr<const AudioClip> builtInShot() {
  // The fixed seed gives the same 0.2 s clip (4410 samples) on every run, and the static keeps one
  // copy for all gunners.
  static const std::shared_ptr<const AudioClip> clip = [] {
    constexpr int kRate = 22050;
    constexpr int kLength = kRate / 5;
    std::vector<float> samples(static_cast<std::size_t>(kLength));
    std::uint32_t seed = 0x2545F491u;
    float low = 0;
    for (int i = 0; i < kLength; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const float noise = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2 - 1;
      low += (noise - low) * 0.08f;
      const float t = static_cast<float>(i) / kRate;
      // low is the same noise smoothed by a one-pole filter. After 0.05 s the crack's envelope is
      // down to about 5 percent while the thump's is still near 50, so the thump outlasts it.
      const float crack = noise * std::exp(-t * 60.0f);
      const float thump = low * 2.5f * std::exp(-t * 14.0f);
      samples[static_cast<std::size_t>(i)] = std::clamp((crack + thump) * 0.7f, -1.0f, 1.0f);
    }
    return AudioClip::create("NpcGunner shot", kRate, 1, std::move(samples));
  }();
  return clip;
}

}  // namespace

void NpcGunner::Awake() {
  showFlash(false);
  if (!fireSound) {
    AudioSource& source = gameObject().addComponent<AudioSource>();
    source.setPlayOnAwake(false);
    source.setSpatialBlend(1);
    source.setMaxDistance(80);
    fireSound = &source;
  }
}

void NpcGunner::fire() {
  if (!isActiveAndEnabled()) {
    return;
  }
  StopCoroutine(burst_);
  burst_ = StartCoroutine(burst());
}

void NpcGunner::ceaseFire() {
  StopCoroutine(burst_);
  // A stopped burst no longer reaches its own hide, so the flash is put out here.
  showFlash(false);
}

float NpcGunner::hitChance(float distance) const {
  float chance = hitChanceNear;
  // Testing the far end first means the division below runs only when farRange exceeds nearRange.
  // With the default settings a distance of 22.5 gives t = 17.5 / 35 = 0.5 and a chance of 0.45.
  if (distance >= farRange) {
    chance = hitChanceFar;
  } else if (distance > nearRange) {
    const float t = (distance - nearRange) / (farRange - nearRange);
    chance = hitChanceNear + (hitChanceFar - hitChanceNear) * t;
  }
  return std::clamp(chance, 0.0f, 1.0f);
}

Routine NpcGunner::burst() {
  for (std::int32_t round = 0; round < roundsPerBurst; ++round) {
    aimAtTarget();
    if (targetDown()) {
      break;
    }
    fireRound();
    co_await waitOnTarget(flashTime);
    showFlash(false);
    if (round + 1 == roundsPerBurst || targetDown()) {
      break;
    }
    // The flash time already counts towards the interval: 0.05 s lit and 0.07 s dark make 0.12 s.
    // A flash longer than the interval leaves 0, which still waits one frame.
    co_await waitOnTarget(std::max(roundInterval - flashTime, 0.0f));
  }
}

Routine NpcGunner::waitOnTarget(float seconds) {
  const float end = Time::time() + seconds;
  do {
    co_await NextFrame{};
  } while (Time::time() < end && !targetDown());
}

void NpcGunner::aimAtTarget() {
  victimBody_.reset();
  victim_ = nullptr;
  const SoldierState* soldier = gameObject().getComponentInParent<SoldierState>();
  GameObject* target = soldier != nullptr ? soldier->target.get() : nullptr;
  if (target == nullptr) {
    return;
  }
  Damageable* victim = findDamageable(*target);
  victimBody_ = dynamic_cast<Component*>(victim);
  victim_ = victim;
}

bool NpcGunner::targetDown() const {
  // No victim means not down, so a burst at a target without a Damageable runs its full count.
  if (victim_ == nullptr) {
    return false;
  }
  // The handle is tested first, because victim_ must not be read once its component is gone.
  return !victimBody_ || victim_->isDead();
}

void NpcGunner::showFlash(bool shown) {
  if (GameObject* flash = muzzleFlash.get()) {
    flash->setActive(shown);
  }
}

void NpcGunner::fireRound() {
  SoldierState* soldier = gameObject().getComponentInParent<SoldierState>();
  GameObject* target = soldier != nullptr ? soldier->target.get() : nullptr;
  if (target == nullptr) {
    return;
  }
  GameObject& shooter = soldier->gameObject();
  const Vector3 from = muzzle ? muzzle->transform().position()
                              : shooter.transform().position() + Vector3::up() * soldier->eyeHeight;
  const Transform& aimed = target->transform();
  const Vector3 aim = aimed.position() + aimed.up() * soldier->targetEyeHeight;

  showFlash(true);
  if (AudioSource* sound = fireSound.get()) {
    const auto& volume = ShooterHooks::current().effectsVolume;
    const float scale = fireVolume * (volume ? std::clamp(volume(), 0.0f, 1.0f) : 0.0f);
    sound->PlayOneShot(fireClip != nullptr ? fireClip : builtInShot(), scale);
  }

  const Vector3 line = aim - from;
  const float distance = line.magnitude();
  const float chance = hitChance(distance);
  // A chance of 0 or 1 is settled without drawing a random number.
  const bool hits =
      chance > 0.0f && (chance >= 1.0f || Engine::current().random().value() < chance);
  if (!hits) {
    return;
  }
  // At zero distance the line has no direction to normalise, so the shooter's forward is used
  // instead.
  const Vector3 direction = distance > 0.0f ? line / distance : shooter.transform().forward();
  GameObject* struck = target;
  Vector3 point = aim;
  if (physics::PhysicsWorld::exists() && distance > 0.0f) {
    // The nearest thing on the line that is not the shooter itself.
    float nearest = distance;
    for (const physics::RaycastHit& hit : physics::PhysicsWorld::current().raycastAll(
             from, direction, distance, physics::LayerMask{shotMask},
             physics::TriggerQuery::Ignore)) {
      // nearest starts at the aim point's distance, so only something in front of it replaces the
      // target. With no such hit the target itself takes the round, even if the ray met none of
      // its colliders.
      if (hit.distance < nearest && !hit.transform->isChildOf(shooter.transform())) {
        nearest = hit.distance;
        struck = &hit.transform->gameObject();
        point = hit.point;
      }
    }
  }
  Damageable* victim = findDamageable(*struck);
  if (victim == nullptr || victim->isDead()) {
    return;
  }
  DamageInfo info;
  info.amount = damage;
  info.kind = DamageKind::Bullet;
  info.point = point;
  info.direction = direction;
  info.force = force;
  info.attacker = &shooter;
  victim->ApplyDamage(info);
}

ENGINE_DESCRIBE(NpcGunner) {
  c.field(ENGINE_MEMBER(damage))
      .field(ENGINE_MEMBER(force))
      .field(ENGINE_MEMBER(roundsPerBurst))
      .field(ENGINE_MEMBER(roundInterval))
      .field(ENGINE_MEMBER(hitChanceNear))
      .field(ENGINE_MEMBER(nearRange))
      .field(ENGINE_MEMBER(hitChanceFar))
      .field(ENGINE_MEMBER(farRange))
      .field(ENGINE_MEMBER(shotMask))
      .field(ENGINE_MEMBER(muzzle))
      .field(ENGINE_MEMBER(muzzleFlash))
      .field(ENGINE_MEMBER(flashTime))
      .field(ENGINE_MEMBER(fireSound))
      .field(ENGINE_MEMBER(fireClip))
      .field(ENGINE_MEMBER(fireVolume));
}

}  // namespace engine::shooter
