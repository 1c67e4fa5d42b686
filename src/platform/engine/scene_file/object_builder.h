#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/scene_file/field_read_context.h"
#include "platform/engine/scene_file/scene_document.h"

namespace engine {

class GameObject;
class Scene;

// Makes the objects of a SceneDocument: hierarchy, transforms, tags, layers, components and
// their field values, then resolves the references between them. Each root stays inactive until
// finish(), so no component wakes before its fields and references are in place.
class ObjectBuilder {
 public:
  // `findInScene` resolves scene-absolute paths ("/Root/Child").
  ObjectBuilder(const SceneDocument& document, std::filesystem::path dataDir,
                FieldReadContext::ObjectLookup findInScene);

  // Makes `entry` with its subtree as a root of `scene`, or as a child of `parent` when given.
  // Null after an error.
  GameObject* add(const SceneDocument::ObjectEntry& entry, Scene& scene, GameObject* parent);
  // Resolves references, then sets each root active as its file says. False after an error.
  bool finish();
  // Destroys what was made (a failed load outside a scene being built).
  void discard();

  const std::string& error() const { return context_.error(); }

 private:
  struct Root {
    GameObject* object;
    bool active;
  };

  bool make(const SceneDocument::ObjectEntry& entry, GameObject& object);
  bool readFields(const SceneDocument::ComponentEntry& componentEntry, Component& component);

  FieldReadContext context_;
  std::vector<GameObject*> instanceRoots_;
  std::vector<Root> roots_;
  // The path of the object being made, for messages; grows and shrinks with the nesting.
  std::string path_;
  // What the context's labels name now: the file, and whether the object is path_ with the
  // instance root_.
  const SceneDocument::SourceFile* file_ = nullptr;
  bool objectSet_ = false;
  int root_ = -1;
};

}  // namespace engine
