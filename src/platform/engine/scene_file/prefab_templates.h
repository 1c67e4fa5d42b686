#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scene_file/file_text.h"
#include "platform/engine/scene_file/scene_document.h"

namespace engine {

// Prefabs read and expanded once, each kept with the texts of the files it was made from (its
// own and those of the prefabs inside it). A scene file that instances a prefab copies its
// expansion instead of reading the prefab's JSON again for every instance, and a file that
// changed on disk is read again. Readers on any thread may share one.
class PrefabTemplates {
 public:
  struct Template {
    // One root object; its instances are numbered from 0 (the root's own is 0).
    std::shared_ptr<const SceneDocument> document;
    std::vector<std::shared_ptr<const FileText>> sources;
    // Levels of objects from the root down, the root counted.
    int height = 1;
  };

  std::shared_ptr<const Template> find(std::string_view name) const;
  void store(const std::string& name, std::shared_ptr<const Template> entry);
  void clear();

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates_;
};

}  // namespace engine
