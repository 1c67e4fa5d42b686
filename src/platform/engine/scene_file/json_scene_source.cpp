#include "platform/engine/scene_file/json_scene_source.h"

#include "platform/engine/scene.h"
#include "platform/engine/scene_file/object_builder.h"
#include "platform/engine/scene_file/scene_document.h"
#include "platform/engine/scene_file/scene_file_reader.h"

namespace engine {

JsonSceneSource::JsonSceneSource(std::filesystem::path dataDir)
    : dataDir_(std::move(dataDir)),
      list_(BuildList::scan(dataDir_)),
      prefabs_(dataDir_, &templates_) {}

std::string JsonSceneSource::sceneName(int buildIndex) const {
  const BuildList::Entry* entry = list_.find(buildIndex);
  return entry != nullptr ? entry->name : std::string();
}

std::unique_ptr<PreparedScene> JsonSceneSource::prepare(int buildIndex, std::string& error) {
  const BuildList::Entry* entry = list_.find(buildIndex);
  if (entry == nullptr) {
    error = "Scene " + std::to_string(buildIndex) + " is not in the build list";
    return nullptr;
  }
  SceneFileReader reader(dataDir_, &templates_);
  std::unique_ptr<SceneDocument> document = reader.readScene(entry->fileName, entry->name);
  if (!document) {
    error = reader.error();
  }
  return document;
}

bool JsonSceneSource::build(const PreparedScene& prepared, Scene& scene, std::string& error) {
  const auto* document = dynamic_cast<const SceneDocument*>(&prepared);
  if (document == nullptr) {
    error = "Scene \"" + scene.name() + "\" was not prepared from a scene file";
    return false;
  }
  ObjectBuilder builder(*document, dataDir_,
                        [&scene](std::string_view path) { return scene.findByPath(path); });
  for (const SceneDocument::ObjectEntry& entry : document->objects) {
    if (builder.add(entry, scene, nullptr) == nullptr) {
      error = builder.error();
      return false;
    }
  }
  if (!builder.finish()) {
    error = builder.error();
    return false;
  }
  return true;
}

}  // namespace engine
