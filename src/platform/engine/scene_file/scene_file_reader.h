#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scene_file/field_read_context.h"
#include "platform/engine/scene_file/file_text.h"
#include "platform/engine/scene_file/kept_scenes.h"
#include "platform/engine/scene_file/prefab_templates.h"
#include "platform/engine/scene_file/scene_document.h"

namespace engine {

// Reads a scene or prefab file into a SceneDocument: parses the JSON, expands prefab instances
// (data/prefabs/<Name>.json, nested, cycles refused), applies their overrides and checks class and
// field names against the ComponentRegistry. It makes no objects and only reads the registry, so
// it may run on a worker thread. Field values are checked when the objects are built. With
// `templates`, each prefab is expanded once and its instances copy the expansion, as long as its
// files read the same as when it was expanded; with `scenes`, so is each scene read by
// sharedScene().
class SceneFileReader {
 public:
  explicit SceneFileReader(std::filesystem::path dataDir, PrefabTemplates* templates = nullptr,
                           KeptScenes* scenes = nullptr);

  // data/scenes/<fileName>, whose "name" (when given) must be `sceneName`. Null after an error.
  std::unique_ptr<SceneDocument> readScene(const std::string& fileName,
                                           const std::string& sceneName);
  // The same, kept with the reader's kept scenes when it has them: a kept document whose files
  // all read as they did is taken as it is, and a document read afresh is kept.
  std::shared_ptr<const SceneDocument> sharedScene(const std::string& fileName,
                                                   const std::string& sceneName);
  // data/prefabs/<name>.json as a document of one object. Null after an error.
  std::unique_ptr<SceneDocument> readPrefab(const std::string& name);
  // The same, shared with the reader's templates when it has them.
  std::shared_ptr<const SceneDocument> sharedPrefab(const std::string& name);

  const std::string& error() const { return context_.error(); }

 private:
  // Objects keep the order of the file, so fields are set in the order they are written.
  using Json = nlohmann::ordered_json;
  using ObjectEntry = SceneDocument::ObjectEntry;
  using SourceFile = SceneDocument::SourceFile;
  using ObjectIndices = std::vector<std::size_t>;

  struct PrefabFile {
    const SourceFile* file = nullptr;
    Json root;
  };
  // Where an object is written: its file and the instance "./" starts from.
  struct Place {
    const SourceFile* file;
    int root;
  };

  using Template = PrefabTemplates::Template;

  void begin();
  // readScene() after begin().
  std::unique_ptr<SceneDocument> readSceneDocument(const std::string& fileName,
                                                   const std::string& sceneName);
  // readPrefab() after begin(), within the prefabs being read.
  std::unique_ptr<SceneDocument> readPrefabDocument(const std::string& name);
  // The expansion of a prefab whose files are as it was made from, made now when there is none;
  // null without templates, and after an error (the caller reads the prefab itself, so the
  // message names the instance's objects).
  const Template* templateFor(const std::string& name);
  std::shared_ptr<const Template> makeTemplate(const std::string& name);
  // Whether every file reads as it did; each file is read once per read of a scene or prefab.
  bool unchanged(const std::vector<std::shared_ptr<const FileText>>& sources);
  // Whether the texts of the files read are kept, for templates or kept scenes.
  bool keepsSources() const { return templates_ != nullptr || scenes_ != nullptr; }
  // sources_ with each file once, as first read.
  std::vector<std::shared_ptr<const FileText>> distinctSources() const;
  const SourceFile& addFile(std::string label);
  bool parseFile(const std::filesystem::path& path, Json& out);
  const PrefabFile* loadPrefab(const std::string& name);
  bool readObject(const Json& value, const Place& place, const std::string& slot,
                  const std::string* rename, ObjectEntry& out);
  // Makes path_ the path of the object `name` under the parent whose path ends at `parentEnd`.
  void enterObject(std::size_t parentEnd, std::string_view name);
  bool readPlainObject(const Json& value, const Place& place, const std::string* rename,
                       ObjectEntry& out);
  bool readInstance(const Json& value, const Place& place, const std::string* rename,
                    ObjectEntry& out);
  bool readName(const Json& value, std::string& out);
  bool readProperties(const Json& value, ObjectEntry& out);
  bool readComponent(const Json& value, const Place& place, ObjectEntry& out);
  // Components and children written in `value`, added after those `out` has.
  bool readAdditions(const Json& value, const Place& place, ObjectEntry& out);
  // What an instance changes in its copy of the prefab: root properties and additions,
  // "overrides" by object path, then "remove".
  bool readInstanceChanges(const Json& value, const Place& place, const std::string& prefab,
                           ObjectEntry& instance);
  bool readOverride(const Json& changes, const Place& place, ObjectEntry& target, bool isRoot);
  // Names the field "Class.field" in messages, through one buffer.
  void setFieldLabel(std::string_view className, std::string_view field);
  bool checkKeys(const Json& object, std::initializer_list<std::string_view> allowed);
  // Reads object[key] with the codec of T, when the key is there.
  template <class T>
  bool readOptional(const Json& object, std::string_view key, T& out);

  std::filesystem::path dataDir_;
  PrefabTemplates* templates_;
  KeptScenes* scenes_;
  FieldReadContext context_;
  SceneDocument* document_ = nullptr;
  std::map<std::string, std::unique_ptr<PrefabFile>, std::less<>> prefabs_;
  std::vector<std::string> prefabStack_;
  // For this read: the templates taken (null where one failed), the files compared with disk, and
  // the texts of every file the result came from, which a template or a kept scene keeps.
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> taken_;
  std::map<std::filesystem::path, bool> compared_;
  std::vector<std::shared_ptr<const FileText>> sources_;
  // The path of the object being read, for messages: one buffer that grows and shrinks with the
  // nesting, so a deep file costs no copy per level.
  std::string path_;
  std::string label_;
  int depth_ = 0;
};

}  // namespace engine
