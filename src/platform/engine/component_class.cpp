/*
 * Looks up component classes, operations and fields by name, and keeps class names unique.
 * Operation and field lists are searched in order, while classes are found through a hash map that
 * claimName fills as they register. A name that is not found gives null.
 */
#include "platform/engine/component_class.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace engine {

const Operation* ComponentClass::findOperation(std::string_view name) const {
  for (const Operation& op : operations_) {
    if (op.name == name) {
      return &op;
    }
  }
  return nullptr;
}

const FieldInfo* ComponentClass::findField(std::string_view name) const {
  for (const FieldInfo& f : fields_) {
    if (f.name == name) {
      return &f;
    }
  }
  return nullptr;
}

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry registry;
  return registry;
}

const ComponentClass* ComponentRegistry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it != byName_.end() ? it->second : nullptr;
}

void ComponentRegistry::claimName(const std::string& name, ComponentClass& owner) {
  // try_emplace leaves an existing entry alone, so the first class keeps the name when a second
  // one is refused.
  auto [it, inserted] = byName_.try_emplace(name, &owner);
  if (!inserted && it->second != &owner) {
    throw ClassRegistrationError("Component class " + name + " is declared by two C++ classes");
  }
}

void reportUnsetReferences(const Component& component) {
  const ComponentClass* componentClass = component.componentClass();
  if (componentClass == nullptr) {
    return;
  }
  std::string missing;
  for (const FieldInfo& field : componentClass->fields()) {
    // referencesSet is empty for fields without references, so it is tested before the call; a
    // vector with no elements counts as set.
    if (field.referencesSet && !field.referencesSet(component)) {
      missing += (missing.empty() ? "" : ", ") + field.name;
    }
  }
  if (!missing.empty()) {
    Log::error(componentClass->name() + " on " + component.gameObject().path() +
               ": no reference set for " + missing + "; the steps that use them are skipped");
  }
}

}  // namespace engine
