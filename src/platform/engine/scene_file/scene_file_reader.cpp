/*
 * Turns scene and prefab JSON into a SceneDocument, checking keys, names, layers, classes and
 * fields and expanding prefab instances on the way. A public read clears the per-read state with
 * begin(), then parses a file and descends through readObject, which sends each object to
 * readPlainObject or readInstance. An instance is copied from a shared expansion when one can be
 * had, otherwise its prefab is read in place; its own changes are applied after that. The path,
 * depth, prefab stack and context labels follow the descent, so an error can name the file, object
 * and field being read.
 */
#include "platform/engine/scene_file/scene_file_reader.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <span>

#include "platform/engine/component_class.h"
#include "platform/engine/paths.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/scene_file/file_label.h"

namespace engine {
namespace {

// Valid layers are 0 to 31; readProperties refuses the rest.
constexpr int kLayerCount = 32;
// The parser itself is iterative, but copying, describing and reading the values recurse, and
// so do the object builder and the hierarchy: deeper files are refused before they are parsed.
constexpr int kMaxJsonDepth = 256;
// Also bounds a chain of prefabs, which no single file shows.
constexpr int kMaxObjectDepth = 100;

// The slash separates names in object paths, so findIndices could not reach an object whose name
// holds one.
bool validObjectName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos;
}

// The name becomes a file name directly under prefabs/, so separators and a leading dot are
// refused: "Gun" passes, "../Gun" and "guns/Gun" do not.
bool validPrefabName(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

// "malformed JSON at line 3, column 5: syntax error while parsing ..."
std::string describeParseError(const std::exception& error) {
  // The library's messages open with a bracketed exception id, which is cut off. A syntax error
  // then starts with "parse error at line ..." and keeps its position; an overflowing number has
  // no such start and becomes "malformed JSON: number overflow ...".
  std::string_view text = error.what();
  if (const std::size_t bracket = text.find("] "); bracket != std::string_view::npos) {
    text.remove_prefix(bracket + 2);
  }
  constexpr std::string_view kParseError = "parse error ";
  if (text.starts_with(kParseError)) {
    text.remove_prefix(kParseError.size());
    return "malformed JSON " + std::string(text);
  }
  return "malformed JSON: " + std::string(text);
}

// "line 3, column 5" of the first bracket that opens a level deeper than kMaxJsonDepth.
std::optional<std::string> findTooDeep(std::string_view text) {
  // Only brackets outside strings count, and a backslash skips the next character so that an
  // escaped quote does not end the string. With a limit of 256, the 257th open bracket is the one
  // reported, its column counted in bytes from 1. Mismatched brackets are left for the parser to
  // report.
  int depth = 0;
  bool inString = false;
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) {
        return "line " + std::to_string(line) + ", column " + std::to_string(i - lineStart + 1);
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
    if (c == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return std::nullopt;
}

// The child indices that lead from `root` to the object at a path of names ("Gun/Muzzle"),
// first match at each step. False when there is none.
bool findIndices(const SceneDocument::ObjectEntry& root, std::string_view path,
                 std::vector<std::size_t>& out) {
  // An empty path means the root and gives no indices. "Gun/Muzzle" gives {1, 0} when Gun is the
  // second child and Muzzle the first inside it. A trailing slash, as in "Gun/", counts as no
  // match. After a failure `out` may hold the steps matched so far.
  out.clear();
  const SceneDocument::ObjectEntry* at = &root;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    auto it = std::find_if(at->children.begin(), at->children.end(),
                           [&](const auto& child) { return child.name == name; });
    if (it == at->children.end() || (slash != std::string_view::npos && path.empty())) {
      return false;
    }
    out.push_back(static_cast<std::size_t>(it - at->children.begin()));
    at = &*it;
  }
  return true;
}

// The indices are used unchecked, so they must come from findIndices on the same tree, with
// nothing inserted or erased before them since. No indices gives the root itself.
SceneDocument::ObjectEntry& entryAt(SceneDocument::ObjectEntry& root,
                                    std::span<const std::size_t> indices) {
  SceneDocument::ObjectEntry* at = &root;
  for (std::size_t index : indices) {
    at = &at->children[index];
  }
  return *at;
}

// Levels of objects from `entry` down, `entry` counted.
int heightOf(const SceneDocument::ObjectEntry& entry) {
  // An object without children gives 1; a root whose child has a child gives 3.
  int below = 0;
  for (const SceneDocument::ObjectEntry& child : entry.children) {
    below = std::max(below, heightOf(child));
  }
  return below + 1;
}

// A copied expansion's instance numbers start at `base`.
void renumber(SceneDocument::ObjectEntry& entry, int base) {
  // With base 5, instances {1, 0} become {6, 5}, and fields whose root was 0 now start from 5. A
  // root of -1 means the scene and has to stay as it is.
  for (int& instance : entry.instances) {
    instance += base;
  }
  for (SceneDocument::ComponentEntry& component : entry.components) {
    for (SceneDocument::FieldEntry& field : component.fields) {
      if (field.root >= 0) {
        field.root += base;
      }
    }
  }
  for (SceneDocument::ObjectEntry& child : entry.children) {
    renumber(child, base);
  }
}

// The keys of an override that are not component classes.
bool isObjectKey(std::string_view key) {
  // An override mixes these keys with component class names in one JSON object. readOverride skips
  // the keys listed here and looks up the others as classes.
  for (std::string_view own :
       {"name", "tag", "layer", "active", "transform", "components", "children"}) {
    if (key == own) {
      return true;
    }
  }
  return false;
}

}  // namespace

SceneFileReader::SceneFileReader(std::filesystem::path dataDir, PrefabTemplates* templates,
                                 KeptScenes* scenes)
    : dataDir_(std::move(dataDir)),
      templates_(templates),
      scenes_(scenes),
      context_(dataDir_, nullptr) {}

// Has to run before each top-level read. The parsed prefabs point at SourceFile entries of the
// document they were read for, and the taken expansions and file comparisons hold for one read
// only, so keeping them would mix two reads.
void SceneFileReader::begin() {
  prefabs_.clear();
  prefabStack_.clear();
  taken_.clear();
  compared_.clear();
  sources_.clear();
  path_.clear();
  depth_ = 0;
  context_.setFile("");
  context_.setObject("");
  context_.setField("");
}

// Field entries and parsed prefabs keep the address of the returned file. Each one is allocated on
// its own, so the address survives when `files` grows.
const SceneFileReader::SourceFile& SceneFileReader::addFile(std::string label) {
  document_->files.push_back(std::make_unique<SourceFile>(SourceFile{std::move(label)}));
  return *document_->files.back();
}

// The caller sets the context's file label first, so that a failure here names the right file. The
// depth check comes before the parser because later steps recurse over the parsed values.
bool SceneFileReader::parseFile(const std::filesystem::path& path, Json& out) {
  TextReadResult read = readTextFile(path);
  if (!read.ok()) {
    return context_.fail(read.error);
  }
  if (const std::optional<std::string> where = findTooDeep(read.contents)) {
    return context_.fail("JSON nested deeper than " + std::to_string(kMaxJsonDepth) +
                         " levels at " + *where);
  }
  try {
    out = Json::parse(read.contents);
  } catch (const Json::exception& error) {
    // Not only syntax: a number beyond a double's range is an out_of_range error.
    return context_.fail(describeParseError(error));
  }
  // The text is moved out only now, after the parser is done with it, and only files that parsed
  // are recorded. The recorded text is what unchanged() later compares with the disk.
  if (keepsSources()) {
    sources_.push_back(std::make_shared<const FileText>(FileText{path, std::move(read.contents)}));
  }
  return true;
}

// Compares file contents, not times. Each path is read from disk at most once per reader and read,
// however many expansions share it; the result is remembered in compared_. A file that cannot be
// read counts as changed.
bool SceneFileReader::unchanged(const std::vector<std::shared_ptr<const FileText>>& sources) {
  for (const auto& source : sources) {
    auto [known, added] = compared_.try_emplace(source->path, false);
    if (added) {
      const TextReadResult read = readTextFile(source->path);
      known->second = read.ok() && read.contents == source->text;
    }
    if (!known->second) {
      return false;
    }
  }
  return true;
}

// Expands a prefab in a reader of its own, so that its instance numbers start at 0 and its sources
// hold just the files it depends on. On failure the error is lost with that reader: the caller
// gets null, reads the prefab itself and reports the error under its own labels.
std::shared_ptr<const SceneFileReader::Template> SceneFileReader::makeTemplate(
    const std::string& name) {
  SceneFileReader reader(dataDir_, templates_);
  reader.begin();
  // Copied after begin(), which empties the stack. Without the outer names, prefab A holding B
  // holding A would open one reader after another and never see the cycle.
  reader.prefabStack_ = prefabStack_;
  reader.compared_ = compared_;
  std::unique_ptr<SceneDocument> document = reader.readPrefabDocument(name);
  if (!document) {
    return nullptr;
  }
  auto made = std::make_shared<Template>();
  made->height = heightOf(document->objects.front());
  made->document = std::move(document);
  made->sources = std::move(reader.sources_);
  templates_->store(name, made);
  return made;
}

// Settles once per read which expansion a name stands for, so all its instances in this read come
// from the same one. A failed expansion is remembered as null and not tried again. The raw pointer
// stays valid until begin() clears taken_.
const SceneFileReader::Template* SceneFileReader::templateFor(const std::string& name) {
  if (templates_ == nullptr) {
    return nullptr;
  }
  auto [taken, added] = taken_.try_emplace(name);
  if (added) {
    std::shared_ptr<const Template> found = templates_->find(name);
    taken->second =
        found != nullptr && unchanged(found->sources) ? std::move(found) : makeTemplate(name);
    // The expansion's files become sources of this read too, so a change in a deeply nested prefab
    // also outdates whatever is being read now. This happens on the first use of the name only.
    if (taken->second != nullptr) {
      sources_.insert(sources_.end(), taken->second->sources.begin(), taken->second->sources.end());
    }
  }
  return taken->second.get();
}

// A file is listed once for each expansion that includes it, so two prefabs that share a third
// bring its text twice. The first listing of a path is kept, in order.
std::vector<std::shared_ptr<const FileText>> SceneFileReader::distinctSources() const {
  std::vector<std::shared_ptr<const FileText>> distinct;
  distinct.reserve(sources_.size());
  std::set<std::filesystem::path> seen;
  for (const auto& source : sources_) {
    if (seen.insert(source->path).second) {
      distinct.push_back(source);
    }
  }
  return distinct;
}

std::unique_ptr<SceneDocument> SceneFileReader::readScene(const std::string& fileName,
                                                          const std::string& sceneName) {
  begin();
  return readSceneDocument(fileName, sceneName);
}

// Returns the kept document when the scene file and the prefab files behind it still have the same
// contents. Otherwise the scene is read again and stored with its new sources. When that fails,
// the outdated entry is dropped and null is returned.
std::shared_ptr<const SceneDocument> SceneFileReader::sharedScene(const std::string& fileName,
                                                                  const std::string& sceneName) {
  begin();
  if (scenes_ == nullptr) {
    return readSceneDocument(fileName, sceneName);
  }
  const std::shared_ptr<const KeptScenes::Entry> kept = scenes_->find(fileName);
  if (kept != nullptr && unchanged(kept->sources)) {
    return kept->document;
  }
  std::shared_ptr<const SceneDocument> document = readSceneDocument(fileName, sceneName);
  if (document) {
    scenes_->store(fileName, std::make_shared<const KeptScenes::Entry>(
                                 KeptScenes::Entry{document, distinctSources()}));
  } else if (kept != nullptr) {
    scenes_->forget(fileName, kept->document.get());
  }
  return document;
}

// Expects begin() to have run. Returns null at the first error, with the message left in the
// context.
std::unique_ptr<SceneDocument> SceneFileReader::readSceneDocument(const std::string& fileName,
                                                                  const std::string& sceneName) {
  auto document = std::make_unique<SceneDocument>();
  document_ = document.get();
  const SourceFile& file = addFile("Scene file " + dataFileLabel(dataDir_, "scenes/" + fileName));
  context_.setFile(file.label);
  Json root;
  if (!parseFile(dataDir_ / "scenes" / fileName, root)) {
    return nullptr;
  }
  if (!root.is_object()) {
    context_.expected(R"(a scene {"name": ..., "objects": [...]})", nlohmann::json(root));
    return nullptr;
  }
  if (!checkKeys(root, {"name", "objects"})) {
    return nullptr;
  }
  // Starting from the expected name lets a file without "name" pass, while a different name is
  // refused.
  std::string name = sceneName;
  if (!readOptional(root, "name", name)) {
    return nullptr;
  }
  if (name != sceneName) {
    context_.fail("\"" + name + "\" does not match the file's scene name \"" + sceneName + "\"");
    return nullptr;
  }
  context_.setField("");
  const auto objects = root.find("objects");
  if (objects == root.end()) {
    context_.fail("missing \"objects\"");
    return nullptr;
  }
  if (!objects->is_array()) {
    context_.setField("objects");
    context_.expected("an array", nlohmann::json(*objects));
    return nullptr;
  }
  // Root -1 makes "./" paths in the scene's own fields mean the scene. The entries are sized up
  // front, so no reference to one moves while the objects are read.
  const Place place{&file, -1};
  document->objects.resize(objects->size());
  for (std::size_t i = 0; i < objects->size(); ++i) {
    const std::string slot = "objects[" + std::to_string(i) + "]";
    if (!readObject((*objects)[i], place, slot, nullptr, document->objects[i])) {
      return nullptr;
    }
  }
  return document;
}

std::unique_ptr<SceneDocument> SceneFileReader::readPrefab(const std::string& name) {
  begin();
  return readPrefabDocument(name);
}

// An invalid name, a missing template store and a failed expansion all end in readPrefab. It
// starts over with begin(), and for the two failures it leaves the message in this reader's
// context.
std::shared_ptr<const SceneDocument> SceneFileReader::sharedPrefab(const std::string& name) {
  begin();
  if (validPrefabName(name)) {
    if (const Template* expansion = templateFor(name)) {
      return expansion->document;
    }
  }
  return readPrefab(name);
}

// The root takes instance 0 before anything inside it is numbered. Its name is the "name" in the
// file, or the prefab's name when there is none. The prefab goes on the stack so that an instance
// of itself further down is caught as a cycle.
std::unique_ptr<SceneDocument> SceneFileReader::readPrefabDocument(const std::string& name) {
  auto document = std::make_unique<SceneDocument>();
  document_ = document.get();
  if (!validPrefabName(name)) {
    context_.expected("a prefab name", nlohmann::json(name));
    return nullptr;
  }
  const PrefabFile* prefab = loadPrefab(name);
  if (prefab == nullptr) {
    return nullptr;
  }
  const int instance = document->instanceCount++;
  std::string rootName = name;
  if (const auto given = prefab->root.find("name");
      given != prefab->root.end() && given->is_string()) {
    rootName = given->get<std::string>();
  }
  prefabStack_.push_back(name);
  document->objects.resize(1);
  ObjectEntry& root = document->objects.front();
  if (!readObject(prefab->root, Place{prefab->file, instance}, "", &rootName, root)) {
    return nullptr;
  }
  // Added after readObject, so inner instances come first: if the root is itself an instance of
  // another prefab read in place, the list becomes {1, 0}.
  root.instances.push_back(instance);
  return document;
}

// Parses each prefab file once per read; later instances reuse the JSON. Failures are not kept.
const SceneFileReader::PrefabFile* SceneFileReader::loadPrefab(const std::string& name) {
  if (auto it = prefabs_.find(name); it != prefabs_.end()) {
    return it->second.get();
  }
  const std::filesystem::path path = dataDir_ / "prefabs" / (name + ".json");
  const std::string label = dataFileLabel(dataDir_, "prefabs/" + name + ".json");
  // With an error code the check returns false instead of throwing. The labels still name the
  // object that asked for the prefab, so a missing file is reported there; from parsing on, errors
  // name the prefab file.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    context_.fail("prefab \"" + name + "\" not found (" + label + ")");
    return nullptr;
  }
  auto prefab = std::make_unique<PrefabFile>();
  prefab->file = &addFile("Prefab file " + label);
  context_.setFile(prefab->file->label);
  context_.setObject("");
  context_.setField("");
  if (!parseFile(path, prefab->root)) {
    return nullptr;
  }
  if (!prefab->root.is_object()) {
    context_.expected("one root object", nlohmann::json(prefab->root));
    return nullptr;
  }
  return prefabs_.emplace(name, std::move(prefab)).first->second.get();
}

// Until the object's name is known, errors use the parent's path and `slot`, such as
// "children[2]". The depth is tested before it grows, so level 100 is accepted and level 101
// refused. Path and depth are restored on failure as well as on success.
bool SceneFileReader::readObject(const Json& value, const Place& place, const std::string& slot,
                                 const std::string* rename, ObjectEntry& out) {
  context_.setFile(place.file->label);
  context_.setObject(path_);
  context_.setField(slot);
  if (!value.is_object()) {
    return context_.expected("an object", nlohmann::json(value));
  }
  if (depth_ == kMaxObjectDepth) {
    return context_.fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) +
                         " levels");
  }
  const std::size_t parentEnd = path_.size();
  ++depth_;
  const bool ok = value.contains("prefab") ? readInstance(value, place, rename, out)
                                           : readPlainObject(value, place, rename, out);
  --depth_;
  path_.resize(parentEnd);
  return ok;
}

// Cuts the path back to the parent first, so it can be called again for the same object once a
// better name is known: "/Root/Gun" becomes "/Root/Rifle", not "/Root/Gun/Rifle".
void SceneFileReader::enterObject(std::size_t parentEnd, std::string_view name) {
  path_.resize(parentEnd);
  path_ += '/';
  path_ += name;
  context_.setObject(path_);
  context_.setField("");
}

bool SceneFileReader::readName(const Json& value, std::string& out) {
  return context_.member("name", [&] {
    if (!FieldCodec<std::string>::read(out, nlohmann::json(value), context_)) {
      return false;
    }
    return validObjectName(out) || context_.fail("an object name cannot be empty or hold \"/\"");
  });
}

// `rename` is set for the root of a prefab and replaces the name in the file. That name is still
// read and checked, so a bad one fails even though it is not used. Without `rename` the name is
// required.
bool SceneFileReader::readPlainObject(const Json& value, const Place& place,
                                      const std::string* rename, ObjectEntry& out) {
  const std::size_t parentEnd = path_.size();
  if (rename != nullptr) {
    out.name = *rename;
    enterObject(parentEnd, out.name);
  }
  if (const auto name = value.find("name"); name != value.end()) {
    std::string own;
    if (!readName(*name, own)) {
      return false;
    }
    if (rename == nullptr) {
      out.name = std::move(own);
      enterObject(parentEnd, out.name);
    }
  } else if (rename == nullptr) {
    return context_.fail("missing \"name\"");
  }
  if (!checkKeys(value,
                 {"name", "tag", "layer", "active", "transform", "components", "children"})) {
    return false;
  }
  if (!readProperties(value, out)) {
    return false;
  }
  return readAdditions(value, place, out);
}

// Shared by plain objects, instances and overrides. It only appends, which keeps the child indices
// found by readInstanceChanges valid.
bool SceneFileReader::readAdditions(const Json& value, const Place& place, ObjectEntry& out) {
  if (const auto components = value.find("components"); components != value.end()) {
    if (!components->is_array()) {
      context_.setField("components");
      return context_.expected("an array", nlohmann::json(*components));
    }
    for (std::size_t i = 0; i < components->size(); ++i) {
      context_.setField("components[" + std::to_string(i) + "]");
      if (!readComponent((*components)[i], place, out)) {
        return false;
      }
    }
  }
  if (const auto children = value.find("children"); children != value.end()) {
    if (!children->is_array()) {
      context_.setField("children");
      return context_.expected("an array", nlohmann::json(*children));
    }
    for (std::size_t i = 0; i < children->size(); ++i) {
      const std::string childSlot = "children[" + std::to_string(i) + "]";
      // Reading a child touches only its own entry, so back() stays valid meanwhile.
      out.children.emplace_back();
      if (!readObject((*children)[i], place, childSlot, nullptr, out.children.back())) {
        return false;
      }
    }
  }
  context_.setField("");
  return true;
}

// The name is chosen in this order: `rename`, the instance's own "name", the name in the prefab's
// root, the prefab's name. Until the prefab is loaded, its name stands in the path so that
// messages have something to show.
bool SceneFileReader::readInstance(const Json& value, const Place& place, const std::string* rename,
                                   ObjectEntry& out) {
  std::string prefab;
  const bool prefabOk = context_.member("prefab", [&] {
    const nlohmann::json given(value["prefab"]);
    if (!given.is_string() || !validPrefabName(given.get_ref<const std::string&>())) {
      return context_.expected("a prefab name", given);
    }
    prefab = given.get<std::string>();
    return true;
  });
  if (!prefabOk) {
    return false;
  }
  std::string givenName;
  if (const auto name = value.find("name"); name != value.end() && !readName(*name, givenName)) {
    return false;
  }
  std::string instanceName = rename != nullptr ? *rename : givenName;
  const std::size_t parentEnd = path_.size();
  enterObject(parentEnd, instanceName.empty() ? prefab : instanceName);
  if (!checkKeys(value, {"prefab", "name", "tag", "layer", "active", "transform", "components",
                         "children", "overrides", "remove"})) {
    return false;
  }
  // The stack holds the prefabs being expanded, outermost first. With A, B, C on it, an instance
  // of B fails as "prefab cycle B -> C -> B".
  if (auto cycle = std::find(prefabStack_.begin(), prefabStack_.end(), prefab);
      cycle != prefabStack_.end()) {
    std::string chain;
    for (auto it = cycle; it != prefabStack_.end(); ++it) {
      chain += *it + " -> ";
    }
    return context_.fail("prefab cycle " + chain + prefab);
  }
  // depth_ already counts this object, hence the -1: at depth 98 an expansion of height 3 reaches
  // level 100 and fits, at depth 99 it would reach 101. One that does not fit is read in full
  // below, so that the depth check in readObject can name the object that goes too deep.
  if (const Template* expansion = templateFor(prefab);
      expansion != nullptr && depth_ + expansion->height - 1 <= kMaxObjectDepth) {
    const SceneDocument& made = *expansion->document;
    // The copy takes a block of numbers: with 4 instances so far and 2 in the expansion, the
    // copies become 4 and 5 and the count 6.
    const int base = document_->instanceCount;
    document_->instanceCount += made.instanceCount;
    // The copied fields point at SourceFile entries owned by the expansion, so the document has to
    // keep it alive. One reference is enough for many instances.
    if (std::find(document_->expansions.begin(), document_->expansions.end(),
                  expansion->document) == document_->expansions.end()) {
      document_->expansions.push_back(expansion->document);
    }
    out = made.objects.front();
    renumber(out, base);
    if (!instanceName.empty()) {
      out.name = instanceName;
    }
    instanceName = out.name;
    context_.setFile(place.file->label);
    enterObject(parentEnd, instanceName);
    return readInstanceChanges(value, place, prefab, out);
  }
  const PrefabFile* file = loadPrefab(prefab);
  if (file == nullptr) {
    return false;
  }
  if (instanceName.empty()) {
    instanceName = prefab;
    if (const auto own = file->root.find("name"); own != file->root.end() && own->is_string()) {
      instanceName = own->get<std::string>();
    }
  }
  // Taken before the prefab is read, so nested instances get higher numbers, but added to
  // `instances` after them, which lists inner ones first.
  const int instance = document_->instanceCount++;
  prefabStack_.push_back(prefab);
  path_.resize(parentEnd);
  // The prefab's root is this same object, not a level below it.
  --depth_;
  const bool ok = readObject(file->root, Place{file->file, instance}, "", &instanceName, out);
  ++depth_;
  // Popped before the instance's changes are read: a child added there may be another instance of
  // the same prefab without being a cycle.
  prefabStack_.pop_back();
  if (!ok) {
    return false;
  }
  out.instances.push_back(instance);
  // Reading the prefab left the labels on its file. The changes that follow are written in the
  // instancing file, so errors in them must name that one.
  context_.setFile(place.file->label);
  enterObject(parentEnd, instanceName);
  return readInstanceChanges(value, place, prefab, out);
}

// A missing key succeeds and leaves `out` as it was, so callers put the default, or the prefab's
// value, there first. When the key exists, the field label stays on it afterwards.
template <class T>
bool SceneFileReader::readOptional(const Json& object, std::string_view key, T& out) {
  const auto it = object.find(std::string(key));
  if (it == object.end()) {
    return true;
  }
  context_.setField(std::string(key));
  return FieldCodec<T>::read(out, nlohmann::json(*it), context_);
}

// Keys that are absent keep the current values, which is how an override changes just what it
// names: a transform with only "position" leaves rotation and scale alone.
bool SceneFileReader::readProperties(const Json& value, ObjectEntry& out) {
  if (!readOptional(value, "tag", out.tag) || !readOptional(value, "active", out.active)) {
    return false;
  }
  int layer = out.layer;
  if (!readOptional(value, "layer", layer)) {
    return false;
  }
  // Can fail only if the key was given, since out.layer was already in range, so value["layer"]
  // exists here and the label still says "layer".
  if (layer < 0 || layer >= kLayerCount) {
    return context_.expected("an integer from 0 to " + std::to_string(kLayerCount - 1),
                             nlohmann::json(value["layer"]));
  }
  out.layer = layer;
  const auto transform = value.find("transform");
  if (transform == value.end()) {
    context_.setField("");
    return true;
  }
  context_.setField("transform");
  if (!transform->is_object()) {
    return context_.expected("an object", nlohmann::json(*transform));
  }
  for (const auto& [key, part] : transform->items()) {
    Vector3* target = key == "position"   ? &out.position
                      : key == "rotation" ? &out.rotation
                      : key == "scale"    ? &out.scale
                                          : nullptr;
    if (target == nullptr) {
      return context_.fail("unknown key \"" + key + "\"");
    }
    const bool ok = context_.member(key, [&, &p = part] {
      return FieldCodec<Vector3>::read(*target, nlohmann::json(p), context_);
    });
    if (!ok) {
      return false;
    }
  }
  context_.setField("");
  return true;
}

// The entry is added to the object only when the whole component has been read. "type" picks the
// class and "enabled" is a flag of the entry; the other keys must be fields of that class.
bool SceneFileReader::readComponent(const Json& value, const Place& place, ObjectEntry& out) {
  if (!value.is_object()) {
    return context_.expected("an object", nlohmann::json(value));
  }
  const auto type = value.find("type");
  if (type == value.end()) {
    return context_.fail("missing \"type\"");
  }
  if (!type->is_string()) {
    return context_.member(
        "type", [&] { return context_.expected("a component class name", nlohmann::json(*type)); });
  }
  const std::string& className = type->get_ref<const std::string&>();
  context_.setField("");
  const ComponentClass* componentClass = ComponentRegistry::instance().find(className);
  if (componentClass == nullptr) {
    return context_.fail("unknown component class \"" + className + "\"");
  }
  if (!componentClass->creatable()) {
    return context_.fail("component class \"" + className +
                         "\" cannot be made from a file: it has no default constructor");
  }
  SceneDocument::ComponentEntry entry;
  entry.componentClass = componentClass;
  for (const auto& [key, field] : value.items()) {
    if (key == "type") {
      continue;
    }
    setFieldLabel(className, key);
    if (key == "enabled") {
      if (!FieldCodec<bool>::read(entry.enabled, nlohmann::json(field), context_)) {
        return false;
      }
      continue;
    }
    // Only the field's existence is checked here. Its value is kept as JSON with the file and
    // instance it came from, which later reading needs for messages and "./" paths.
    const FieldInfo* info = componentClass->findField(key);
    if (info == nullptr) {
      return context_.fail("unknown field");
    }
    entry.fields.push_back(
        {info, std::make_shared<const nlohmann::json>(field), place.file, place.root});
  }
  context_.setField("");
  out.components.push_back(std::move(entry));
  return true;
}

bool SceneFileReader::readInstanceChanges(const Json& value, const Place& place,
                                          const std::string& prefab, ObjectEntry& instance) {
  // Paths name objects as the prefab has them, so every target is found before anything changes;
  // additions go after the existing children, so the indices found stay right.
  struct Target {
    std::string path;
    ObjectIndices indices;
    const Json* changes = nullptr;
  };
  // path_ is rewritten for each override below, so the instance's own path is kept to start from
  // and to restore.
  const std::string instancePath = path_;
  auto find = [&](const std::string& path, ObjectIndices& out) {
    return findIndices(instance, path, out) ||
           context_.fail("no object \"" + path + "\" in prefab " + prefab);
  };
  std::vector<Target> overrides;
  if (const auto given = value.find("overrides"); given != value.end()) {
    context_.setField("overrides");
    if (!given->is_object()) {
      return context_.expected("an object of object paths", nlohmann::json(*given));
    }
    for (const auto& [path, changes] : given->items()) {
      Target target{path, {}, &changes};
      if (!find(path, target.indices)) {
        return false;
      }
      overrides.push_back(std::move(target));
    }
  }
  std::vector<ObjectIndices> removals;
  if (const auto given = value.find("remove"); given != value.end()) {
    context_.setField("remove");
    if (!given->is_array()) {
      return context_.expected("an array of object paths", nlohmann::json(*given));
    }
    for (std::size_t i = 0; i < given->size(); ++i) {
      const Json& path = (*given)[i];
      const bool ok = context_.element(i, [&] {
        if (!path.is_string() || path.get_ref<const std::string&>().empty()) {
          return context_.expected("the path of an object inside the prefab", nlohmann::json(path));
        }
        ObjectIndices indices;
        if (!find(path.get<std::string>(), indices)) {
          return false;
        }
        if (std::find(removals.begin(), removals.end(), indices) != removals.end()) {
          return context_.fail("\"" + path.get<std::string>() + "\" is removed twice");
        }
        removals.push_back(std::move(indices));
        return true;
      });
      if (!ok) {
        return false;
      }
    }
  }
  // An override conflicts with a removal when it targets the removed object or something below it,
  // that is, when the removed indices are a prefix: {1} conflicts with {1} and {1, 0}. Changing an
  // object and removing only its child {1, 0} is allowed.
  for (const Target& target : overrides) {
    for (const ObjectIndices& removed : removals) {
      if (target.indices.size() >= removed.size() &&
          std::equal(removed.begin(), removed.end(), target.indices.begin())) {
        context_.setField("overrides");
        return context_.fail("\"" + target.path + "\" is changed and removed");
      }
    }
  }
  // The instance's own keys come before its overrides. A component added here can therefore be
  // reached by an override with the empty path, and where both set the same property the override
  // wins.
  if (!readProperties(value, instance) || !readAdditions(value, place, instance)) {
    return false;
  }
  for (const Target& target : overrides) {
    path_ = instancePath;
    if (!target.path.empty()) {
      path_ += '/';
      path_ += target.path;
    }
    context_.setObject(path_);
    // The entry is looked up anew for each target, because an earlier override may have added
    // children and so moved entries in memory.
    if (!readOverride(*target.changes, place, entryAt(instance, target.indices),
                      target.path.empty())) {
      return false;
    }
  }
  path_ = instancePath;
  // Later siblings and descendants first, so each index still points where it did.
  std::sort(removals.begin(), removals.end(), std::greater<>());
  // Removing {0}, {0, 1} and {2} runs as {2}, {0, 1}, {0}. The indices are never empty, since
  // empty paths were refused above, so there is always a last one to cut off to reach the parent.
  for (const ObjectIndices& removed : removals) {
    ObjectEntry& parent = entryAt(instance, {removed.begin(), removed.end() - 1});
    parent.children.erase(parent.children.begin() + static_cast<std::ptrdiff_t>(removed.back()));
  }
  context_.setObject(path_);
  context_.setField("");
  return true;
}

// `target` already holds the prefab's values, and only what `changes` names is replaced.
// Components and children listed under their own keys are added at the end, after the existing
// components have been changed.
bool SceneFileReader::readOverride(const Json& changes, const Place& place, ObjectEntry& target,
                                   bool isRoot) {
  context_.setField("overrides");
  if (!changes.is_object()) {
    return context_.expected("an object of properties and component classes",
                             nlohmann::json(changes));
  }
  if (!readProperties(changes, target)) {
    return false;
  }
  if (const auto name = changes.find("name"); name != changes.end()) {
    if (isRoot) {
      return context_.member(
          "name", [&] { return context_.fail("an instance is renamed by its own \"name\""); });
    }
    if (!readName(*name, target.name)) {
      return false;
    }
  }
  for (const auto& [className, fields] : changes.items()) {
    if (isObjectKey(className)) {
      continue;
    }
    context_.setField("overrides");
    const ComponentClass* componentClass = ComponentRegistry::instance().find(className);
    if (componentClass == nullptr) {
      return context_.fail(
          "unknown component class \"" + className + "\"" +
          (className == "Transform" ? R"( (a transform is set by "transform"))" : ""));
    }
    // With several components of one class, the first is the one changed. A missing component is
    // an error; new ones are added through "components".
    auto entry = std::find_if(target.components.begin(), target.components.end(),
                              [&](const auto& c) { return c.componentClass == componentClass; });
    if (entry == target.components.end()) {
      return context_.fail("no " + className + " component to override");
    }
    if (!fields.is_object()) {
      context_.setField(className);
      return context_.expected("an object of fields", nlohmann::json(fields));
    }
    for (const auto& [key, field] : fields.items()) {
      setFieldLabel(className, key);
      if (key == "enabled") {
        if (!FieldCodec<bool>::read(entry->enabled, nlohmann::json(field), context_)) {
          return false;
        }
        continue;
      }
      const FieldInfo* info = componentClass->findField(key);
      if (info == nullptr) {
        return context_.fail("unknown field");
      }
      // The replacement carries the overriding file and its instance, so a "./" path in it starts
      // from where the override is written, not from the prefab it changes. An existing entry is
      // replaced in place, which avoids setting the field twice.
      SceneDocument::FieldEntry replacement{info, std::make_shared<const nlohmann::json>(field),
                                            place.file, place.root};
      auto existing = std::find_if(entry->fields.begin(), entry->fields.end(),
                                   [info](const auto& f) { return f.field == info; });
      if (existing != entry->fields.end()) {
        *existing = std::move(replacement);
      } else {
        entry->fields.push_back(std::move(replacement));
      }
    }
  }
  return readAdditions(changes, place, target);
}

// Gives labels such as "Door.speed", rebuilt in one string whose storage is reused from field to
// field.
void SceneFileReader::setFieldLabel(std::string_view className, std::string_view field) {
  label_.assign(className);
  label_ += '.';
  label_ += field;
  context_.setField(label_);
}

// Refusing unknown keys turns a misspelt "postion" or "chidren" into an error instead of a setting
// that is silently ignored.
bool SceneFileReader::checkKeys(const Json& object,
                                std::initializer_list<std::string_view> allowed) {
  for (const auto& [key, value] : object.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
      return context_.fail("unknown key \"" + key + "\"");
    }
  }
  return true;
}

}  // namespace engine
