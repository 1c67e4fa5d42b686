#pragma once

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/text.h"

// Small helpers for the armory's screen references: a reference the scene left empty makes the
// step that uses it do nothing (engine::reportUnsetReferences names them all once at start).
namespace game::armory {

inline void setActive(const engine::Handle<engine::GameObject>& object, bool active) {
  if (engine::GameObject* target = object.get()) {
    target->setActive(active);
  }
}

template <class C>
void setObjectActive(const engine::Handle<C>& component, bool active) {
  if (C* target = component.get()) {
    target->gameObject().setActive(active);
  }
}

template <class C>
void setInteractable(const engine::Handle<C>& widget, bool interactable) {
  if (C* target = widget.get()) {
    target->setInteractable(interactable);
  }
}

}  // namespace game::armory
