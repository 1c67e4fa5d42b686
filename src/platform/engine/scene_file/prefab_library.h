#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/scene_file/prefab_templates.h"
#include "platform/engine/scene_file/scene_document.h"

namespace engine {

class GameObject;
class Transform;

// Makes objects from data/prefabs/<Name>.json while the game runs (spawned soldiers, list rows).
// Each prefab file is read once and kept; with `templates`, a prefab a scene has already expanded
// is taken from there, so the first spawn reads no file.
class PrefabLibrary {
 public:
  explicit PrefabLibrary(std::filesystem::path dataDir, PrefabTemplates* templates = nullptr);

  // An instance in the active scene, under `parent` when given (its local transform is the
  // prefab's). Its components wake at once, after every field and reference is set. Null, with
  // one logged message, when the prefab is missing or wrong.
  GameObject* instantiate(std::string_view name, Transform* parent = nullptr);

  // The library the game spawns from; null until the app sets one.
  static PrefabLibrary* current();
  static void setCurrent(PrefabLibrary* library);

 private:
  const SceneDocument* load(std::string_view name);

  std::filesystem::path dataDir_;
  PrefabTemplates* templates_;
  std::map<std::string, std::shared_ptr<const SceneDocument>, std::less<>> cache_;
};

// PrefabLibrary::current()->instantiate(name, parent); logs when no library is set.
GameObject* InstantiatePrefab(std::string_view name, Transform* parent = nullptr);

}  // namespace engine
