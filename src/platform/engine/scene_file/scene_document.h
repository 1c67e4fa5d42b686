#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/math/vector.h"

namespace engine {

class ComponentClass;
struct FieldInfo;

// The objects of a scene file, or the one object of a prefab, read and checked with every prefab
// instance expanded: what is left to do is making the objects and reading the field values.
// Building reads it and changes nothing in it, so one document may be built from again.
struct SceneDocument final {
  // A file the entries came from, as messages name it ("Scene file data/scenes/1_Menu.json").
  struct SourceFile {
    std::string label;
  };

  struct FieldEntry {
    const FieldInfo* field = nullptr;
    // Shared, so copying an expanded prefab copies no JSON.
    std::shared_ptr<const nlohmann::json> value;
    const SourceFile* file = nullptr;
    // The prefab instance whose root "./" paths of this value start from; -1 for the top file
    // of a scene, where "./" means the scene.
    int root = -1;
  };

  struct ComponentEntry {
    const ComponentClass* componentClass = nullptr;
    bool enabled = true;
    std::vector<FieldEntry> fields;
  };

  struct ObjectEntry {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position;
    Vector3 rotation;  // Euler degrees
    Vector3 scale{1, 1, 1};
    std::vector<ComponentEntry> components;
    std::vector<ObjectEntry> children;
    // The prefab instances this object is the root of (a prefab whose root is itself a prefab
    // instance gives two).
    std::vector<int> instances;
  };

  std::vector<std::unique_ptr<SourceFile>> files;
  std::vector<ObjectEntry> objects;
  int instanceCount = 0;
  // Kept prefab expansions that entries were copied from: their files are named by `file`.
  std::vector<std::shared_ptr<const SceneDocument>> expansions;
};

}  // namespace engine
