#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "frontend/music_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/text.h"

// Small helpers for the armory's screen references: a reference the scene left empty makes the
// step that uses it do nothing, and the component names all such references once when it starts.
namespace game::armory {

inline void setText(const engine::Handle<engine::Text>& text, const std::string& value) {
  if (engine::Text* target = text.get()) {
    target->setText(value);
  }
}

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

template <class H, std::size_t N>
bool allSet(const std::array<H, N>& references) {
  for (const H& reference : references) {
    if (!reference) {
      return false;
    }
  }
  return true;
}

// A request to the sound player does nothing while none has registered.
inline void playSound(const std::string& name) {
  if (MusicHandler* player = MusicHandler::THIS) {
    player->PlaySound(name);
  }
}

// One log line listing the references of `component` that are empty, none when all are set.
inline void reportMissing(const engine::Component& component, std::string_view className,
                          std::initializer_list<std::pair<std::string_view, bool>> referencesSet) {
  std::string missing;
  for (const auto& [name, set] : referencesSet) {
    if (!set) {
      missing += (missing.empty() ? "" : ", ") + std::string(name);
    }
  }
  if (!missing.empty()) {
    engine::Log::error(std::string(className) + " on " + component.gameObject().path() +
                       ": no reference set for " + missing +
                       "; the steps that use them are skipped");
  }
}

}  // namespace game::armory
