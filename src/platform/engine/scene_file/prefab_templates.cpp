/*
 * Keeps prefab expansions by name behind one mutex, handing out shared pointers so that a replaced
 * or cleared expansion lives on with its holders.
 */
#include "platform/engine/scene_file/prefab_templates.h"

namespace engine {

std::shared_ptr<const PrefabTemplates::Template> PrefabTemplates::find(
    std::string_view name) const {
  const std::lock_guard lock(mutex_);
  const auto it = templates_.find(name);
  return it != templates_.end() ? it->second : nullptr;
}

void PrefabTemplates::store(const std::string& name, std::shared_ptr<const Template> entry) {
  const std::lock_guard lock(mutex_);
  // Replaces an entry already under this name.
  templates_[name] = std::move(entry);
}

void PrefabTemplates::clear() {
  const std::lock_guard lock(mutex_);
  templates_.clear();
}

}  // namespace engine
