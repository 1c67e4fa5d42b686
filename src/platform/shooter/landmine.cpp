/*
 * Runs a mine that goes off from a trigger contact or a scripted call, and leaves the blast to an
 * ExplosiveProp. Awake settles the prop and the trigger collider; OnTriggerEnter and detonateNow
 * then serve opposite settings of triggerRadius and both end in goOff.
 */
#include "platform/shooter/landmine.h"

#include <algorithm>

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/physics/collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/shooter/explosive_prop.h"

namespace engine::shooter {

void Landmine::Awake() {
  if (!explosive) {
    explosive = gameObject().getComponent<ExplosiveProp>();
  }
  if (!explosive) {
    explosive = &gameObject().addComponent<ExplosiveProp>();
  }
  if (!triggerRadius) {
    return;
  }
  std::vector<physics::Collider*> colliders;
  gameObject().getComponents(colliders);
  // An existing trigger collider of whatever shape is kept, and radius then goes unused.
  const bool hasTrigger = std::any_of(colliders.begin(), colliders.end(),
                                      [](const physics::Collider* c) { return c->isTrigger(); });
  if (!hasTrigger) {
    auto& sphere = gameObject().addComponent<physics::SphereCollider>();
    sphere.setRadius(radius);
    sphere.setIsTrigger(true);
  }
}

bool Landmine::detonated() const {
  // A blast set off on the prop directly does not pass through goOff, so the prop is asked as
  // well.
  return detonated_ || (explosive && explosive->detonated());
}

void Landmine::detonateNow() {
  if (triggerRadius || detonated()) {
    return;
  }
  goOff();
}

void Landmine::OnTriggerEnter(Component& other) {
  if (!triggerRadius || detonated() || !tagged(other)) {
    return;
  }
  goOff();
}

bool Landmine::tagged(const Component& other) const {
  // The collider may sit on a child of the tagged object. With triggerTags empty nothing matches.
  for (const GameObject* o = &other.gameObject(); o != nullptr; o = o->parent()) {
    if (std::find(triggerTags.begin(), triggerTags.end(), o->tag()) != triggerTags.end()) {
      return true;
    }
  }
  return false;
}

void Landmine::goOff() {
  // Set before the blast, so a call that comes back here while the prop detonates finds the mine
  // spent.
  detonated_ = true;
  if (explosive) {
    explosive->detonate();
  }
}

ENGINE_DESCRIBE(Landmine) {
  c.field(ENGINE_MEMBER(triggerRadius))
      .field(ENGINE_MEMBER(radius))
      .field(ENGINE_MEMBER(triggerTags))
      .field(ENGINE_MEMBER(explosive))
      .operation(ENGINE_MEMBER(detonateNow));
}

}  // namespace engine::shooter
