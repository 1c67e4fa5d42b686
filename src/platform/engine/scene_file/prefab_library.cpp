/*
 * Gives running code prefab instances by name. A document comes from the cache or is read through
 * SceneFileReader, then ObjectBuilder makes its root and finish() resolves references and
 * activates it; a failure at either step logs one message and discards what was made.
 * InstantiatePrefab reaches the current library through the service lookup.
 */
#include "platform/engine/scene_file/prefab_library.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/object_builder.h"
#include "platform/engine/scene_file/scene_file_reader.h"

namespace engine {
PrefabLibrary::PrefabLibrary(std::filesystem::path dataDir, PrefabTemplates* templates)
    : dataDir_(std::move(dataDir)), templates_(templates) {}

// The returned pointer stays valid because cache_ holds the document and this code erases no
// entry. Failures are not cached, so the next call tries the file again.
const SceneDocument* PrefabLibrary::load(std::string_view name) {
  if (auto it = cache_.find(name); it != cache_.end()) {
    return it->second.get();
  }
  SceneFileReader reader(dataDir_, templates_);
  std::shared_ptr<const SceneDocument> document = reader.sharedPrefab(std::string(name));
  if (!document) {
    Log::error(reader.error());
    return nullptr;
  }
  return cache_.emplace(std::string(name), std::move(document)).first->second.get();
}

GameObject* PrefabLibrary::instantiate(std::string_view name, Transform* parent) {
  const SceneDocument* document = load(name);
  if (document == nullptr) {
    return nullptr;
  }
  // The parent's scene wins; the active scene serves when there is no parent or the parent has no
  // scene.
  SceneManager& scenes = Engine::current().scenes();
  GameObject* parentObject = parent != nullptr ? &parent->gameObject() : nullptr;
  Scene* scene = parentObject != nullptr ? parentObject->scene() : nullptr;
  ObjectBuilder builder(*document, dataDir_,
                        [&scenes](std::string_view path) { return scenes.findByPath(path); });
  GameObject* root = builder.add(document->objects.front(),
                                 scene != nullptr ? *scene : scenes.activeScene(), parentObject);
  if (root == nullptr || !builder.finish()) {
    Log::error(builder.error());
    builder.discard();
    return nullptr;
  }
  return root;
}

PrefabLibrary* PrefabLibrary::current() {
  return currentService<PrefabLibrary>();
}

void PrefabLibrary::setCurrent(PrefabLibrary* library) {
  setCurrentService(library);
}

GameObject* InstantiatePrefab(std::string_view name, Transform* parent) {
  PrefabLibrary* library = PrefabLibrary::current();
  if (library == nullptr) {
    Log::error("Prefab \"" + std::string(name) + "\" cannot be made: no prefab library is set");
    return nullptr;
  }
  return library->instantiate(name, parent);
}

}  // namespace engine
