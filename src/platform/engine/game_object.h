#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/transform.h"

namespace engine {

class Scene;

// A scene object: name, tag, layer, active flag, a Transform and components. A GameObject owns
// its children and its components; a Scene owns its root objects.
class GameObject final : public Object {
 public:
  GameObject(std::string name, Scene* scene);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Lifecycle callbacks of the object and its subtree run at once, inside this call.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  GameObject* parent() const { return parent_; }
  std::span<const std::unique_ptr<GameObject>> children() const { return children_; }
  // "/Root/Child" from the scene's root.
  std::string path() const;

  // Creates a child object; it is active and its components wake as they are added.
  GameObject& addChild(std::string name);
  // Room for that many more children and components, for a loader that knows how many come.
  void reserve(std::size_t children, std::size_t components) {
    children_.reserve(children_.size() + children);
    components_.reserve(components_.size() + components);
  }

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component), &classOf<T>(), phaseMaskOf<T>());
    return ref;
  }
  // Adds a component made by a registered class's factory (the scene loader's way in); null when
  // the class cannot be made without arguments.
  Component* addComponent(const ComponentClass& componentClass);

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_) {
        return t;
      }
    }
    return nullptr;
  }
  template <class T>
  void getComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_) {
        out.push_back(t);
      }
    }
  }
  // Depth first, this object included; inactive objects only when asked for.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) {
      return nullptr;
    }
    if (T* own = getComponent<T>()) {
      return own;
    }
    for (const auto& child : children_) {
      if (T* found = child->getComponentInChildren<T>(includeInactive)) {
        return found;
      }
    }
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) {
      return;
    }
    getComponents(out);
    for (const auto& child : children_) {
      child->getComponentsInChildren(out, includeInactive);
    }
  }
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
      if (T* found = o->getComponent<T>()) {
        return found;
      }
    }
    return nullptr;
  }
  std::span<const std::unique_ptr<Component>> components() const { return components_; }

  bool isDestroyed() const { return destroyed_; }

 private:
  friend class Transform;
  friend class Lifecycle;
  friend class Scene;
  friend class SceneManager;

  void attach(std::unique_ptr<Component> component, const ComponentClass* componentClass,
              PhaseMask phases);
  void setScene(Scene* scene);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  Scene* scene_;
  GameObject* parent_ = nullptr;
  Transform transform_{*this};
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
