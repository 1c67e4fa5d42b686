#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/component_class.h"

namespace engine {

class GameObject;

// What a field codec (field_codec.h) gets besides the JSON value: the data folder to load assets
// from, a way to report a wrong value, and a resolve pass that runs once every object of the file
// has been made, for references.
//
// A load stops at its first error. A codec reports only what is wrong with the value
// ("expected a boolean, found the number 3"); the context puts the file, the object path and the
// field in front of it.
class FieldReadContext {
 public:
  // Finds a scene object by its absolute path "/Root/Child".
  using ObjectLookup = std::function<GameObject*(std::string_view)>;
  // Work for the resolve pass; false after fail() stops the load.
  using Deferred = std::function<bool(FieldReadContext&)>;

  FieldReadContext(std::filesystem::path dataDir, ObjectLookup findInScene);

  // ---- For codecs.

  // The game's data folder (scenes/, prefabs/, sprites, sounds, timelines).
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // Reports what is wrong with the value being read and returns false.
  bool fail(std::string_view message);
  // fail("expected <what>, found <a description of the value>").
  bool expected(std::string_view what, const nlohmann::json& found);

  // Runs `read` as the part "[index]" or ".key" of the field, so that messages name the part
  // ("Widget.points[2]: expected a number, ..."). `read` returns false after fail().
  template <class F>
  bool element(std::size_t index, F&& read) {
    settleField();
    const std::size_t mark = field_.size();
    appendIndex(index);
    const bool ok = read();
    field_.resize(mark);
    return ok;
  }
  template <class F>
  bool member(std::string_view key, F&& read) {
    settleField();
    const std::size_t mark = field_.size();
    if (!field_.empty()) {
      field_ += '.';
    }
    field_ += key;
    const bool ok = read();
    field_.resize(mark);
    return ok;
  }
  // Reads array[index] with the codec of T.
  template <class T>
  bool readElement(T& out, const nlohmann::json& array, std::size_t index) {
    return element(index, [&] { return FieldCodec<T>::read(out, array[index], *this); });
  }

  // Runs `resolve` in the resolve pass, with this field's place in messages. Deferred work runs
  // in the order it was deferred. Whatever `resolve` writes to must outlive the load: a
  // component's member does, and ClassBuilder::property keeps its value alive until then.
  void defer(Deferred resolve);
  // The same for a reference to a scene object, the bulk of deferred work: `path` is kept by the
  // context and `resolve` is a plain function, so deferring one costs no allocation of its own.
  // `resolve` gets the path, `out` and `detail` back and returns false after fail().
  using ReferenceResolve = bool (*)(FieldReadContext&, std::string_view path, void* out,
                                    const void* detail);
  void deferReference(std::string_view path, void* out, const void* detail,
                      ReferenceResolve resolve);
  // Runs `apply` at once when nothing was deferred since the field began, else after that work.
  void whenResolved(std::function<void()> apply);
  // Whether work was deferred since the field began.
  bool deferredInField() const { return deferred_.size() > fieldDeferMark_; }

  // A value decoded from `node` before in this load, or null. Only a loader that keeps every node
  // alive for the whole load turns this on (keepDecoded), as the node's address is the key: the
  // instances of one prefab share their nodes, so a costly value is decoded once per load.
  template <class T>
  std::shared_ptr<const T> decoded(const nlohmann::json& node) const {
    if (!keepsDecoded_) {
      return nullptr;
    }
    const auto found = decoded_.find(DecodedKey{&node, &typeid(T)});
    return found != decoded_.end() ? std::static_pointer_cast<const T>(found->second) : nullptr;
  }
  template <class T>
  void keepDecoded(const nlohmann::json& node, std::shared_ptr<const T> value) {
    if (keepsDecoded_) {
      decoded_.emplace(DecodedKey{&node, &typeid(T)}, std::move(value));
    }
  }

  // "/Root/Child" (scene-absolute), "./Child/Path" or "." (from the root of the file being read:
  // the prefab instance for a prefab file, the scene for a scene file).
  static bool isObjectPath(std::string_view path);
  // In the resolve pass: the object at `path`, or null after reporting it.
  GameObject* resolveObject(std::string_view path);

  // Reads a persistent call of a component's operation:
  //   {"target": "/Path", "component": "ClassName", "operation": "Name", "argument": 3}
  // "argument" must match the operation's parameter (none, integer, number, boolean, string).
  // The binding is checked now; in the resolve pass `install` gets a call that runs the operation
  // on the first ClassName component of the target and does nothing once that component is
  // destroyed. A UI event field reads its list with
  //   for (i...) context.element(i, [&] { return context.bindOperation(list[i], install); });
  bool bindOperation(const nlohmann::json& binding,
                     std::function<void(std::function<void()>)> install);

  // ---- For the scene file loaders.

  // The labels are copied into buffers the context keeps, so a context used again and again
  // allocates nothing once they have grown.
  void setFile(std::string_view label);
  // `root` is what "./" paths start from; null means the scene.
  void setObject(std::string_view path, GameObject* root = nullptr);
  void setField(std::string_view label);
  // The label "className.fieldName", put together only when a message or deferred work needs
  // it; both texts must outlive the read of the field (a class's and a field's registered names).
  void setField(std::string_view className, std::string_view fieldName);
  // Lets codecs keep decoded values by node (decoded()); the caller keeps the nodes alive until
  // reset() or the end of the context.
  void keepDecodedValues() { keepsDecoded_ = true; }
  // Forgets the error, the deferred work, the labels and the decoded values, for the next read
  // with this context.
  void reset();
  // Runs the deferred work; false at the first error.
  bool runDeferred();
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  // Appends "[index]" to the field label.
  void appendIndex(std::size_t index);
  // Puts the label given to setField(className, fieldName) into field_.
  void settleField() {
    if (fieldClass_.data() != nullptr) {
      putFieldLabel();
    }
  }
  void putFieldLabel();

  // A piece of text in `texts_`.
  struct Text {
    std::uint32_t begin = 0;
    std::uint32_t size = 0;
  };
  // Where deferred work was deferred from. Work deferred from the same file and object shares
  // their texts.
  struct Location {
    Text file;
    Text object;
    Text field;
    GameObject* root = nullptr;
  };
  struct Task {
    Location location;
    Deferred resolve;
    // Set instead of `resolve` for a reference.
    ReferenceResolve reference = nullptr;
    Text path;
    void* out = nullptr;
    const void* detail = nullptr;
  };

  Location here();
  Text keep(std::string_view text);
  std::string_view text(Text t) const { return std::string_view(texts_).substr(t.begin, t.size); }

  struct DecodedKey {
    const nlohmann::json* node;
    const std::type_info* type;
    bool operator==(const DecodedKey&) const = default;
  };
  struct DecodedHash {
    std::size_t operator()(const DecodedKey& key) const {
      return std::hash<const void*>()(key.node) ^ std::hash<const void*>()(key.type);
    }
  };

  std::filesystem::path dataDir_;
  ObjectLookup findInScene_;
  bool keepsDecoded_ = false;
  std::unordered_map<DecodedKey, std::shared_ptr<const void>, DecodedHash> decoded_;
  std::string file_;
  std::string object_;
  std::string field_;
  // A label not yet in field_ (setField(className, fieldName)); null data when none is pending.
  std::string_view fieldClass_;
  std::string_view fieldName_;
  GameObject* root_ = nullptr;
  std::size_t fieldDeferMark_ = 0;
  std::vector<Task> deferred_;
  // The texts of the deferred work's locations and paths, one after the other.
  std::string texts_;
  // A reference's path while it resolves, out of `texts_`, which may grow meanwhile.
  std::string path_;
  std::string error_;
};

}  // namespace engine
