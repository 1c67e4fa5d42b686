#pragma once

#include <charconv>
#include <string>

#include "platform/engine/math/vector.h"

namespace engine {
class Component;
class GameObject;
class SceneManager;
}  // namespace engine

// How script messages and dumps name what they found.
namespace app {

// The shortest text that reads back as the same value.
template <class T>
std::string number(T value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// "(x, y)" and "(x, y, z)".
std::string point(engine::Vector2 p);
std::string point(engine::Vector3 p);

// The registered name of the component's class.
std::string className(const engine::Component& component);
// "only Text, Image" or "no components".
std::string componentNames(const engine::GameObject& object);
// "active", "inactive" or "inactive (parent)".
std::string activity(const engine::GameObject& object);
// "scene 1 \"MainMenu\"".
std::string sceneLabel(engine::SceneManager& scenes);
// The nearest object on the way up `path` that exists and what it holds, to point at a typo.
std::string missingHint(engine::SceneManager& scenes, const std::string& path);

}  // namespace app
