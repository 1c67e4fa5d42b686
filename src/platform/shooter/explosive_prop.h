#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"
#include "platform/engine/routine.h"
#include "platform/shooter/damage.h"

namespace engine {
class GameObject;
}

namespace engine::physics {
class Collider;
class Rigidbody;
}  // namespace engine::physics

namespace engine::shooter {

// Something that blows up: a barrel, a vehicle, a mine's charge, a thrown grenade. Damage takes
// hit points off; the hit that brings them to 0 or below detonates it, once. The blast hurts
// every Damageable with a collider within `blastRadius` (once each, by its nearest collider) and
// pushes every rigid body there, both falling off linearly to (1 - falloff) at the edge; it
// switches on `showOnDetonate`, off `hideOnDetonate`, and with `disableOnDetonate` stops the
// prop's own renderers and colliders, so the wreck neither shows the intact model nor stops
// shots. Props within the radius take the blast too and may go off in turn.
class ExplosiveProp : public Component, public Damageable {
 public:
  ENGINE_CLASS(ExplosiveProp);
  float hitPoints = 100;
  float blastRadius = 6;
  float blastDamage = 150;
  // Push at the centre, along the line from the blast to the body.
  float blastForce = 700;
  // Share of damage and push lost at the edge of the radius, 0 to 1.
  float falloff = 0.75f;
  // Layers the blast reaches.
  std::uint32_t blastMask = 0xFFFFFFFFu;
  std::vector<Handle<GameObject>> showOnDetonate;
  std::vector<Handle<GameObject>> hideOnDetonate;
  bool disableOnDetonate = true;
  std::shared_ptr<const AudioClip> explosionSound;
  float volume = 1;
  // Seconds after it starts before it goes off by itself (a thrown grenade); below 0 never.
  float fuseTime = -1;
  // Seconds after the blast before the object is removed; below 0 it stays (a wreck).
  float removeAfter = -1;
  // The blast is seen: fire, smoke and debris (BlastEffect) at the prop.
  bool showBlast = true;

  // Takes the amount off the hit points; detonates when they reach 0 or below. Ignored once
  // detonated.
  void ApplyDamage(const DamageInfo& damage) override;
  bool isDead() const override { return detonated_; }
  // The same for a plain amount (scripted damage).
  void applyDamage(float amount);
  // Goes off now, whatever its hit points, unless it already did.
  void detonate();
  bool detonated() const { return detonated_; }
  float detonateTime() const { return detonateTime_; }
  // Who set it off: blamed for the blast's damage (a thrower, or the last to damage it).
  void setAttacker(GameObject* attacker) { attacker_ = attacker; }
  GameObject* attacker() const { return attacker_.get(); }

  void Start() override;

 private:
  struct Victim {
    Damageable* target;
    Vector3 point;
    float distance;
  };
  Routine fuse(float seconds);
  Routine removeLater(float seconds);
  void blast();
  bool isOwn(const physics::Collider& collider) const;
  void playExplosionSound();

  bool detonated_ = false;
  float detonateTime_ = -1;
  Handle<GameObject> attacker_;
  std::vector<physics::Collider*> overlap_;
  std::vector<Victim> victims_;
  std::vector<physics::Rigidbody*> bodies_;
};

}  // namespace engine::shooter
