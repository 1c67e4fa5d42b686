/*
 * Loads a scene in two steps: prepare reads its file into a document, and build makes that
 * document's objects in a Scene. The build list turns an index into a file name, and the reader
 * gives a document that may be shared with the kept scenes. It passes between the steps behind the
 * PreparedScene base type, together with its file name.
 */
#include "platform/engine/scene_file/json_scene_source.h"

#include "platform/engine/scene.h"
#include "platform/engine/scene_file/object_builder.h"
#include "platform/engine/scene_file/scene_document.h"
#include "platform/engine/scene_file/scene_file_reader.h"

namespace engine {
namespace {

// A read scene as the scene manager holds it; the document may be kept for later loads too.
struct PreparedDocument final : PreparedScene {
  // Lets build() find the document among the kept scenes when it has to be forgotten.
  std::string fileName;
  std::shared_ptr<const SceneDocument> document;
};

}  // namespace

// The scan uses the member dataDir_, as the parameter has been moved from. The members'
// declaration order matters: prefabs_ takes the address of templates_, which must outlive it.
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
  SceneFileReader reader(dataDir_, &templates_, &scenes_);
  auto prepared = std::make_unique<PreparedDocument>();
  prepared->document = reader.sharedScene(entry->fileName, entry->name);
  if (!prepared->document) {
    error = reader.error();
    return nullptr;
  }
  prepared->fileName = entry->fileName;
  return prepared;
}

bool JsonSceneSource::build(const PreparedScene& prepared, Scene& scene, std::string& error) {
  // Null when the prepared scene is of another type than prepare() makes here.
  const auto* read = dynamic_cast<const PreparedDocument*>(&prepared);
  if (read == nullptr) {
    error = "Scene \"" + scene.name() + "\" was not prepared from a scene file";
    return false;
  }
  const SceneDocument& document = *read->document;
  ObjectBuilder builder(document, dataDir_,
                        [&scene](std::string_view path) { return scene.findByPath(path); });
  bool built = true;
  for (const SceneDocument::ObjectEntry& entry : document.objects) {
    if (builder.add(entry, scene, nullptr) == nullptr) {
      built = false;
      break;
    }
  }
  if (built && builder.finish()) {
    return true;
  }
  error = builder.error();
  // A document whose values cannot be built is not kept, as one that cannot be read.
  scenes_.forget(read->fileName, &document);
  return false;
}

}  // namespace engine
