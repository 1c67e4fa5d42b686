#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/scene_file/build_list.h"
#include "platform/engine/scene_file/kept_scenes.h"
#include "platform/engine/scene_file/prefab_library.h"
#include "platform/engine/scene_file/prefab_templates.h"
#include "platform/engine/scene_manager.h"

namespace engine {

// Scenes from the JSON files of a data folder: the build list of <data>/scenes, reading and
// checking a file (any thread), and making its objects (main thread). Prefab expansions are
// kept between loads, and shared with the prefab library; so are the documents of the last few
// scenes, while their files read the same.
class JsonSceneSource final : public SceneSource {
 public:
  // Reads the build list now.
  explicit JsonSceneSource(std::filesystem::path dataDir);

  int sceneCount() const override { return list_.count(); }
  std::string sceneName(int buildIndex) const override;
  std::unique_ptr<PreparedScene> prepare(int buildIndex, std::string& error) override;
  bool build(const PreparedScene& prepared, Scene& scene, std::string& error) override;

  // Prefabs of the same data folder, for objects made while the game runs.
  PrefabLibrary& prefabs() { return prefabs_; }
  // Drops the kept prefab expansions, so a scene read afresh reads every prefab file again (a
  // first load, as the benchmarks time it, with forgetScenes()).
  void forgetPrefabExpansions() { templates_.clear(); }
  // Drops the kept scene documents, so the next load reads its scene file again.
  void forgetScenes() { scenes_.clear(); }

 private:
  std::filesystem::path dataDir_;
  BuildList list_;
  PrefabTemplates templates_;
  KeptScenes scenes_;
  PrefabLibrary prefabs_;
};

}  // namespace engine
