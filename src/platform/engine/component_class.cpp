#include "platform/engine/component_class.h"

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

}  // namespace engine
