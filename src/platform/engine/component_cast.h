#pragma once

#include <type_traits>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"

namespace engine {

// The component as a T when it is one, for a final class T: a compare of class pointers where a
// dynamic_cast walks the type tree, which adds up over the thousands of components a walk of a
// mission scene meets. Components of classes not registered when they were added carry no class
// pointer; for those it is a dynamic_cast.
template <class T>
const T* exactCast(const Component& component) {
  static_assert(std::is_final_v<T> && std::is_base_of_v<Component, T>);
  const ComponentClass* componentClass = component.componentClass();
  if (componentClass == nullptr) {
    return dynamic_cast<const T*>(&component);
  }
  return componentClass == &classOf<T>() ? static_cast<const T*>(&component) : nullptr;
}

}  // namespace engine
