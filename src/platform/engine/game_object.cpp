/*
 * Builds the object tree and tells the lifecycle about each change to it. Children and components
 * are linked and stored first and only then announced, because the lifecycle may run their
 * callbacks at once.
 */
#include "platform/engine/game_object.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) {
    return;
  }
  // Stored before the lifecycle is told, since propagation starts from the object's new state.
  activeSelf_ = active;
  Engine::current().lifecycle().propagateActive(*this);
}

std::string GameObject::path() const {
  std::string result;
  for (const GameObject* o = this; o != nullptr; o = o->parent_) {
    // Walks upward and prepends: "/Child" first, then "/Root/Child".
    result.insert(0, "/" + o->name_);
  }
  return result;
}

GameObject& GameObject::addChild(std::string name) {
  auto child = std::make_unique<GameObject>(std::move(name), scene_);
  // Taken before the move below, which leaves `child` null.
  GameObject& ref = *child;
  child->parent_ = this;
  child->transform_.parentTransform_ = &transform_;
  children_.push_back(std::move(child));
  Engine::current().lifecycle().propagateActive(ref);
  return ref;
}

Component* GameObject::addComponent(const ComponentClass& componentClass) {
  std::unique_ptr<Component> component = componentClass.create();
  if (!component) {
    return nullptr;
  }
  Component* ref = component.get();
  attach(std::move(component), &componentClass, componentClass.phases());
  return ref;
}

void GameObject::attach(std::unique_ptr<Component> component, const ComponentClass* componentClass,
                        PhaseMask phases) {
  Component& ref = *component;
  ref.owner_ = this;
  // Undeclared classes leave class_ null, so readers of it must allow for that.
  ref.class_ = componentClass != nullptr && componentClass->declared() ? componentClass : nullptr;
  ref.phases_ = phases;
  // Stored before componentAttached(), so a callback run from there already finds the component
  // with getComponent().
  components_.push_back(std::move(component));
  Engine::current().lifecycle().componentAttached(ref);
}

void GameObject::setScene(Scene* scene) {
  scene_ = scene;
  // Recurses so that the whole subtree names the same scene as its root.
  for (const auto& child : children_) {
    child->setScene(scene);
  }
}

}  // namespace engine
