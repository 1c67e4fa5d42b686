/*
 * Finds what a hit hurts by climbing from the struck object through its parents; the nearest match
 * wins, and destroyed components are passed over.
 */
#include "platform/shooter/damage.h"

#include "platform/engine/game_object.h"

namespace engine::shooter {

Damageable* findDamageable(GameObject& object) {
  for (GameObject* o = &object; o != nullptr; o = o->parent()) {
    for (const auto& component : o->components()) {
      if (component->isDestroyed()) {
        continue;
      }
      if (auto* target = dynamic_cast<Damageable*>(component.get())) {
        return target;
      }
    }
  }
  return nullptr;
}

}  // namespace engine::shooter
