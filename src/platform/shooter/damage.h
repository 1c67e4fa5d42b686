#pragma once

#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"

namespace engine {
class GameObject;
}

namespace engine::shooter {

enum class DamageKind { Bullet, Melee, Explosion, Fall };

// Which part of a body a hit landed on; the hit collider's object names it (see BodyPart).
enum class BodyPart { Torso, Head, Limb };

// One hit: how much, where from and how hard it pushes. `attacker` is the root object of the
// player or the soldier that caused it, empty when nobody did (a fall, a scripted blast).
struct DamageInfo {
  float amount = 0;
  DamageKind kind = DamageKind::Bullet;
  BodyPart part = BodyPart::Torso;
  Vector3 point{};
  Vector3 direction{};
  float force = 0;
  Handle<GameObject> attacker;
};

// Anything a weapon, a gunner or a blast can hurt: the player, soldiers, explosive props. The
// shooter components implement it beside Component; a hit finds it on the hit collider's object
// or its parents.
class Damageable {
 public:
  virtual void ApplyDamage(const DamageInfo& damage) = 0;
  virtual bool isDead() const = 0;

 protected:
  ~Damageable() = default;
};

// The Damageable on an object or the nearest of its parents, or null.
Damageable* findDamageable(GameObject& object);

}  // namespace engine::shooter
