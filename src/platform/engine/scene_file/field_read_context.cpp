/*
 * Gives each read error its place in the file and queues work that needs objects not made yet.
 * While fields are read, the file, object and field labels are set first, then a codec reads the
 * value and may queue tasks, whose labels are stored as ranges in one shared text buffer.
 * runDeferred walks that queue, puts each task's labels back and runs it, so a late failure is
 * reported like an early one. The first error is the one kept, and it ends the pass. Operation
 * bindings use both halves: their JSON is checked at once and their target is looked up in the
 * pass.
 */
#include "platform/engine/scene_file/field_read_context.h"

#include <charconv>
#include <iterator>

#include "platform/engine/game_object.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/transform.h"

namespace engine {
namespace {

constexpr std::string_view kBinding =
    R"(an operation binding {"target", "component", "operation", "argument"})";

std::string_view describeKind(OperationArgument::Kind kind) {
  switch (kind) {
    case OperationArgument::Kind::None:
      return "no argument";
    case OperationArgument::Kind::Int:
      return "an integer";
    case OperationArgument::Kind::Float:
      return "a number";
    case OperationArgument::Kind::Bool:
      return "a boolean";
    case OperationArgument::Kind::String:
      return "a string";
  }
  return "no argument";
}

// `out.kind` must be set beforehand, as it picks both the codec and the member that is written.
// None reads nothing and succeeds.
bool readArgument(const nlohmann::json& value, OperationArgument& out, FieldReadContext& context) {
  switch (out.kind) {
    case OperationArgument::Kind::Int:
      return FieldCodec<int>::read(out.intValue, value, context);
    case OperationArgument::Kind::Float:
      return FieldCodec<float>::read(out.floatValue, value, context);
    case OperationArgument::Kind::Bool:
      return FieldCodec<bool>::read(out.boolValue, value, context);
    case OperationArgument::Kind::String:
      return FieldCodec<std::string>::read(out.stringValue, value, context);
    case OperationArgument::Kind::None:
      break;
  }
  return true;
}

}  // namespace

// Callable with only a forward declaration of FieldReadContext, as the member call is compiled
// here.
void applyWhenResolved(FieldReadContext& context, std::function<void()> apply) {
  context.whenResolved(std::move(apply));
}

bool deferredInField(const FieldReadContext& context) {
  return context.deferredInField();
}

FieldReadContext::FieldReadContext(std::filesystem::path dataDir, ObjectLookup findInScene)
    : dataDir_(std::move(dataDir)), findInScene_(std::move(findInScene)) {}

// Later calls change nothing and still return false, so a caller may add a general message after a
// specific one without losing the first. The parts are joined with ": " and empty ones are left
// out, as in "data/scenes/a.json: object /Root/Child: Widget.size: expected a number, found ...".
bool FieldReadContext::fail(std::string_view message) {
  if (!error_.empty()) {
    return false;
  }
  // A label still held as class and field name has to be in field_ before it is appended below.
  settleField();
  error_ = file_;
  auto append = [this](std::string_view part) {
    if (!error_.empty()) {
      error_ += ": ";
    }
    error_ += part;
  };
  if (!object_.empty()) {
    append("object " + object_);
  }
  if (!field_.empty()) {
    append(field_);
  }
  append(message);
  return false;
}

bool FieldReadContext::expected(std::string_view what, const nlohmann::json& found) {
  return fail("expected " + std::string(what) + ", found " + describeJson(found));
}

void FieldReadContext::appendIndex(std::size_t index) {
  // A 64-bit index has at most 20 digits, so 24 characters hold it and the error code of to_chars
  // needs no look.
  char digits[24];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), index).ptr;
  field_ += '[';
  field_.append(digits, end);
  field_ += ']';
}

// Returns an offset and a size instead of a view, as texts_ may move its storage when it grows.
// Both are 32 bits wide, which bounds the texts of one load.
FieldReadContext::Text FieldReadContext::keep(std::string_view t) {
  const Text kept{static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(t.size())};
  texts_ += t;
  return kept;
}

void FieldReadContext::putFieldLabel() {
  field_.assign(fieldClass_);
  field_ += '.';
  field_ += fieldName_;
  // Null data marks the label as settled. Without this, the next settleField() would write the
  // plain label again over a part such as "[2]" appended since.
  fieldClass_ = {};
  fieldName_ = {};
}

FieldReadContext::Location FieldReadContext::here() {
  settleField();
  // Consecutive work mostly comes from one file and one object: their texts are kept once.
  const Location* last = deferred_.empty() ? nullptr : &deferred_.back().location;
  // Compares each label with that of the last queued task and reuses its range when they are
  // equal, so a second reference from the same object adds only its field label to texts_. `last`
  // points into deferred_, so nothing may be pushed there until the location is complete.
  auto kept = [&](Text Location::*part, const std::string& now) {
    return last != nullptr && text(last->*part) == now ? last->*part : keep(now);
  };
  Location location;
  location.file = kept(&Location::file, file_);
  location.object = kept(&Location::object, object_);
  location.field = kept(&Location::field, field_);
  location.root = root_;
  return location;
}

void FieldReadContext::defer(Deferred resolve) {
  Task task;
  task.location = here();
  task.resolve = std::move(resolve);
  deferred_.push_back(std::move(task));
}

// Only the path is copied, so the caller's view may end after this call. `out` and `detail` stay
// bare pointers and must be valid until the task runs.
void FieldReadContext::deferReference(std::string_view path, void* out, const void* detail,
                                      ReferenceResolve resolve) {
  Task task;
  task.location = here();
  task.reference = resolve;
  task.path = keep(path);
  task.out = out;
  task.detail = detail;
  deferred_.push_back(std::move(task));
}

void FieldReadContext::whenResolved(std::function<void()> apply) {
  if (!deferredInField()) {
    apply();
    return;
  }
  // Queued behind the field's own work, so `apply` finds the values which that work has written.
  // It has no result to report, hence the fixed true.
  defer([apply = std::move(apply)](FieldReadContext&) {
    apply();
    return true;
  });
}

// Checks the form alone: "/" and "./" fail, "/A" and "./A" pass. Whether such an object exists is
// left to resolveObject().
bool FieldReadContext::isObjectPath(std::string_view path) {
  if (path == ".") {
    return true;
  }
  if (path.starts_with("./")) {
    return path.size() > 2;
  }
  return path.size() > 1 && path.front() == '/';
}

// A path with a leading '/' is looked up in the scene, whatever root_ is. Otherwise the search
// starts at root_: "." is root_ itself, and "./Child" is found as "Child" below its transform.
// With no root, "./Child" becomes "/Child" for the scene lookup, while "." names no object and is
// reported as missing.
GameObject* FieldReadContext::resolveObject(std::string_view path) {
  GameObject* found = nullptr;
  if (!isObjectPath(path)) {
    expected(R"(an object path ("/Root/Child" or "./Child"))", nlohmann::json(path));
    return nullptr;
  }
  // The form check above rules out an empty path, so front() is valid.
  if (path.front() == '/') {
    found = findInScene_ ? findInScene_(path) : nullptr;
  } else if (root_ != nullptr) {
    if (path == ".") {
      found = root_;
    } else if (Transform* t = root_->transform().find(path.substr(2))) {
      found = &t->gameObject();
    }
  } else if (path != "." && findInScene_) {
    found = findInScene_("/" + std::string(path.substr(2)));
  }
  if (found == nullptr) {
    fail("no object at \"" + std::string(path) + "\"");
  }
  return found;
}

// The checks go from the shape of the JSON to the meaning of its names, so binding[...] below is
// used only on keys known to exist. The order of the later steps matters: the operation is looked
// up in the class found before it, and the argument's kind comes from the operation.
bool FieldReadContext::bindOperation(const nlohmann::json& binding,
                                     std::function<void(std::function<void()>)> install) {
  if (!binding.is_object()) {
    return expected(kBinding, binding);
  }
  for (const auto& [key, value] : binding.items()) {
    if (key != "target" && key != "component" && key != "operation" && key != "argument") {
      return fail("unknown key \"" + key + "\"");
    }
  }
  for (const char* key : {"target", "component", "operation"}) {
    if (!binding.contains(key)) {
      return fail(std::string("missing \"") + key + "\"");
    }
  }
  std::string target;
  const bool targetOk = member("target", [&] {
    if (!FieldCodec<std::string>::read(target, binding["target"], *this)) {
      return false;
    }
    // Only the form can be judged now, as the target may be an object that is made later.
    return isObjectPath(target) ||
           expected(R"(an object path ("/Root/Child" or "./Child"))", binding["target"]);
  });
  if (!targetOk) {
    return false;
  }
  const ComponentClass* componentClass = nullptr;
  const bool classOk = member("component", [&] {
    std::string name;
    if (!FieldCodec<std::string>::read(name, binding["component"], *this)) {
      return false;
    }
    componentClass = ComponentRegistry::instance().find(name);
    return componentClass != nullptr || fail("unknown component class \"" + name + "\"");
  });
  if (!classOk) {
    return false;
  }
  const Operation* operation = nullptr;
  const bool operationOk = member("operation", [&] {
    std::string name;
    if (!FieldCodec<std::string>::read(name, binding["operation"], *this)) {
      return false;
    }
    operation = componentClass->findOperation(name);
    return operation != nullptr ||
           fail(componentClass->name() + " has no operation \"" + name + "\"");
  });
  if (!operationOk) {
    return false;
  }
  const std::string operationName = componentClass->name() + "." + operation->name;
  OperationArgument argument;
  // The operation decides the kind, not the JSON. For one that takes an integer, "argument": 3 is
  // read into intValue and a missing key is an error; for one that takes nothing, a given key is
  // the error.
  argument.kind = operation->parameter;
  const auto given = binding.find("argument");
  if (given == binding.end()) {
    if (argument.kind != OperationArgument::Kind::None) {
      return fail("missing \"argument\": " + operationName + " takes " +
                  std::string(describeKind(argument.kind)));
    }
  } else if (argument.kind == OperationArgument::Kind::None) {
    return member("argument", [&] { return fail(operationName + " takes no argument"); });
  } else if (!member("argument", [&] { return readArgument(*given, argument, *this); })) {
    return false;
  }
  // Captures by value, as the locals and perhaps the JSON are gone when the pass runs. Only
  // componentClass stays a pointer.
  defer([target, componentClass, call = operation->call, argument,
         install = std::move(install)](FieldReadContext& x) {
    GameObject* object = x.resolveObject(target);
    if (object == nullptr) {
      return false;
    }
    Component* component = findComponentOfClass(*object, *componentClass);
    if (component == nullptr) {
      return x.fail("object \"" + target + "\" has no " + componentClass->name() + " component");
    }
    // The call may run long after the load, so it holds a handle and checks the component each
    // time instead of once.
    install([handle = Handle<Component>(component), call, argument] {
      Component* live = handle.get();
      if (live != nullptr && !live->isDestroyed()) {
        call(*live, argument);
      }
    });
    return true;
  });
  return true;
}

void FieldReadContext::setFile(std::string_view label) {
  file_.assign(label);
}

void FieldReadContext::setObject(std::string_view path, GameObject* root) {
  object_.assign(path);
  root_ = root;
}

void FieldReadContext::setField(std::string_view label) {
  field_.assign(label);
  fieldClass_ = {};
  fieldName_ = {};
  // Marks where this field's own deferred work begins: with 5 tasks queued here, deferredInField()
  // turns true at the sixth.
  fieldDeferMark_ = deferred_.size();
}

void FieldReadContext::setField(std::string_view className, std::string_view fieldName) {
  // Null data means no pending label, so an empty name is kept with data of its own.
  fieldClass_ = className.data() != nullptr ? className : std::string_view("", 0);
  fieldName_ = fieldName;
  fieldDeferMark_ = deferred_.size();
}

void FieldReadContext::reset() {
  file_.clear();
  object_.clear();
  field_.clear();
  fieldClass_ = {};
  fieldName_ = {};
  root_ = nullptr;
  fieldDeferMark_ = 0;
  deferred_.clear();
  texts_.clear();
  error_.clear();
  // The keys are node addresses, which the next read may reuse for other nodes, so old entries
  // must not stay.
  decoded_.clear();
}

bool FieldReadContext::runDeferred() {
  // Deferred work may defer more; it runs in this same pass.
  for (std::size_t i = 0; i < deferred_.size() && error_.empty(); ++i) {
    // Moved out first, as the running task may push to deferred_ and so move its elements.
    Task task = std::move(deferred_[i]);
    // The labels and the root from the time of deferring come back, so that messages name the
    // right field and "./" paths start from the right object.
    file_.assign(text(task.location.file));
    object_.assign(text(task.location.object));
    field_.assign(text(task.location.field));
    fieldClass_ = {};
    fieldName_ = {};
    root_ = task.location.root;
    bool ok = false;
    if (task.reference != nullptr) {
      path_.assign(text(task.path));
      ok = task.reference(*this, path_, task.out, task.detail);
    } else {
      ok = task.resolve(*this);
    }
    // Work that returns false without a message of its own must still leave an error, or the pass
    // would go on.
    if (!ok && error_.empty()) {
      fail("the value cannot be resolved");
    }
  }
  deferred_.clear();
  // Can go only together with the tasks, which hold ranges into it.
  texts_.clear();
  fieldDeferMark_ = 0;
  return error_.empty();
}

}  // namespace engine
