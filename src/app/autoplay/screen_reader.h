#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/scene_manager.h"

namespace engine {
class GameObject;
}

namespace app::autoplay {

// What a player sees of the interface and how he taps it: a control counts only when it is
// shown, usable and the top-most thing under a finger at its centre.
class ScreenReader {
 public:
  explicit ScreenReader(engine::SceneManager& scenes) : scenes_(scenes) {}

  // Shown on screen (active in the hierarchy).
  bool shown(std::string_view path) const;
  // A tap at the centre of the control at `path` would reach it.
  bool tappable(std::string_view path) const;
  // Taps the control at `path` when it is tappable; false when it is not.
  bool tap(std::string_view path);
  // The text of a shown label; empty when it is not on screen.
  std::optional<std::string> text(std::string_view path) const;
  // The leading whole number of a shown label ("87", "12/30"), or empty.
  std::optional<int> number(std::string_view path) const;
  // The value of a shown bar (a slider), or empty.
  std::optional<float> bar(std::string_view path) const;

 private:
  engine::GameObject* find(std::string_view path) const;

  engine::SceneManager& scenes_;
};

}  // namespace app::autoplay
