/*
 * Builds the short phrases that failure messages and dumps use to describe objects, components and
 * scenes. They read the state at the moment of the call and change nothing.
 */
#include "app/script_describe.h"

#include "app/script.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"

namespace app {

using engine::GameObject;

std::string point(engine::Vector2 p) {
  return "(" + number(p.x) + ", " + number(p.y) + ")";
}

std::string point(engine::Vector3 p) {
  return "(" + number(p.x) + ", " + number(p.y) + ", " + number(p.z) + ")";
}

std::string className(const engine::Component& component) {
  const engine::ComponentClass* componentClass = component.componentClass();
  // A component with no class record, or with one that was not declared, gets a placeholder, so a
  // name is always returned.
  return componentClass != nullptr && componentClass->declared() ? componentClass->name()
                                                                 : "(undeclared class)";
}

// The leading "only" makes the result read on after "found" in a message.
std::string componentNames(const GameObject& object) {
  std::string names;
  for (const auto& component : object.components()) {
    if (component->isDestroyed()) {
      continue;
    }
    names += names.empty() ? "" : ", ";
    names += className(*component);
  }
  return names.empty() ? "no components" : "only " + names;
}

std::string sceneLabel(engine::SceneManager& scenes) {
  const engine::Scene& scene = scenes.activeScene();
  return "scene " + std::to_string(scene.buildIndex()) + " " + quoteArgument(scene.name());
}

std::string activity(const GameObject& object) {
  if (object.activeInHierarchy()) {
    return "active";
  }
  // "(parent)" means the object itself is switched on and something above it is off.
  return object.activeSelf() ? "inactive (parent)" : "inactive";
}

std::string missingHint(engine::SceneManager& scenes, const std::string& path) {
  // For "/Canvas/Menu/Play" this tries "/Canvas/Menu", then "/Canvas". It stops at the leading
  // slash, which also keeps `cut - 1` from wrapping around.
  for (std::size_t cut = path.rfind('/'); cut != std::string::npos && cut > 0;
       cut = path.rfind('/', cut - 1)) {
    const std::string parent = path.substr(0, cut);
    if (const GameObject* found = scenes.findByPath(parent)) {
      std::string children;
      for (const auto& child : found->children()) {
        children += children.empty() ? "" : ", ";
        children += child->name();
      }
      return " (" + parent + " holds " + (children.empty() ? "no children" : children) + ")";
    }
  }
  // Reached when no part of the path exists; only roots of the active scene are listed.
  std::string roots;
  for (const auto& root : scenes.activeScene().roots()) {
    roots += roots.empty() ? "" : ", ";
    roots += "/" + root->name();
  }
  return " (the scene's roots are " + (roots.empty() ? "none" : roots) + ")";
}

}  // namespace app
