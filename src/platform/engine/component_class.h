#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"

namespace engine {

// The argument a UI event or a timed call passes to an operation.
struct OperationArgument {
  enum class Kind { None, Int, Float, Bool, String };
  Kind kind = Kind::None;
  int intValue = 0;
  float floatValue = 0;
  bool boolValue = false;
  std::string stringValue;
};

// A public operation of a component class reachable by its name (timed calls, UI bindings).
struct Operation {
  std::string name;
  OperationArgument::Kind parameter = OperationArgument::Kind::None;
  std::function<void(Component&, const OperationArgument&)> call;
};

class FieldReadContext;

// Reading one field type from a scene file. Each field type specialises this with
//   static bool read(T& out, const nlohmann::json& value, FieldReadContext& context);
// which reports a wrong value through the context and returns false.
template <class T, class Enable = void>
struct FieldCodec;

// Runs `apply` once the value a codec has just read is complete: at once, or in the resolve pass
// after the references the codec deferred (scene_file/field_read_context.h).
void applyWhenResolved(FieldReadContext& context, std::function<void()> apply);

// An editable field of a component class, set from scene and prefab files by its name.
struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const nlohmann::json&, FieldReadContext&)> read;
};

// What the engine knows of one component class: its name, how to make one, and its operations.
// Scene files reach components through this by the class's name.
class ComponentClass {
 public:
  const std::string& name() const { return name_; }
  bool declared() const { return !name_.empty(); }
  const Operation* findOperation(std::string_view name) const;
  const std::vector<Operation>& operations() const { return operations_; }
  const FieldInfo* findField(std::string_view name) const;
  const std::vector<FieldInfo>& fields() const { return fields_; }
  std::unique_ptr<Component> create() const { return factory_ ? factory_() : nullptr; }
  bool creatable() const { return static_cast<bool>(factory_); }
  std::uint8_t phases() const { return phases_; }

 private:
  template <class T>
  friend class ClassBuilder;
  friend class ComponentRegistry;

  std::string name_;
  std::function<std::unique_ptr<Component>()> factory_;
  std::uint8_t phases_ = 0;
  std::vector<Operation> operations_;
  std::vector<FieldInfo> fields_;
};

// One ComponentClass per C++ type, shared by every component of that type.
template <class T>
ComponentClass& classOf() {
  static ComponentClass instance;
  return instance;
}

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ComponentClass& target) : target_(target) {}

  ClassBuilder& operation(std::string name, void (T::*method)()) {
    add(std::move(name), OperationArgument::Kind::None,
        [method](Component& c, const OperationArgument&) { (static_cast<T&>(c).*method)(); });
    return *this;
  }
  ClassBuilder& operation(std::string name, void (T::*method)(int)) {
    add(std::move(name), OperationArgument::Kind::Int,
        [method](Component& c, const auto& a) { (static_cast<T&>(c).*method)(a.intValue); });
    return *this;
  }
  ClassBuilder& operation(std::string name, void (T::*method)(float)) {
    add(std::move(name), OperationArgument::Kind::Float,
        [method](Component& c, const auto& a) { (static_cast<T&>(c).*method)(a.floatValue); });
    return *this;
  }
  ClassBuilder& operation(std::string name, void (T::*method)(bool)) {
    add(std::move(name), OperationArgument::Kind::Bool,
        [method](Component& c, const auto& a) { (static_cast<T&>(c).*method)(a.boolValue); });
    return *this;
  }
  ClassBuilder& operation(std::string name, void (T::*method)(const std::string&)) {
    add(std::move(name), OperationArgument::Kind::String,
        [method](Component& c, const auto& a) { (static_cast<T&>(c).*method)(a.stringValue); });
    return *this;
  }

  // A field stored in a data member (of T or of one of its bases).
  template <class M, class C>
    requires std::is_base_of_v<C, T>
  ClassBuilder& field(std::string name, M C::*member) {
    addField(std::move(name), [member](Component& c, const nlohmann::json& v, FieldReadContext& x) {
      return FieldCodec<M>::read(static_cast<T&>(c).*member, v, x);
    });
    return *this;
  }
  // A field set through a setter (for values that are clamped or have side effects). A value
  // holding references reaches the setter once they are resolved, so it is kept until then.
  template <class M, class C>
    requires std::is_base_of_v<C, T>
  ClassBuilder& property(std::string name, void (C::*setter)(M)) {
    using Value = std::remove_cvref_t<M>;
    addField(std::move(name), [setter](Component& c, const nlohmann::json& v, FieldReadContext& x) {
      auto value = std::make_shared<Value>();
      if (!FieldCodec<Value>::read(*value, v, x)) {
        return false;
      }
      applyWhenResolved(x,
                        [&c, setter, value] { (static_cast<T&>(c).*setter)(std::move(*value)); });
      return true;
    });
    return *this;
  }

  ComponentClass& target() { return target_; }

 private:
  void add(std::string name, OperationArgument::Kind kind,
           std::function<void(Component&, const OperationArgument&)> call) {
    if (target_.findOperation(name) != nullptr) {
      return;
    }
    target_.operations_.push_back(Operation{std::move(name), kind, std::move(call)});
  }

  void addField(std::string name,
                std::function<bool(Component&, const nlohmann::json&, FieldReadContext&)> read) {
    if (target_.findField(name) != nullptr) {
      return;
    }
    target_.fields_.push_back(FieldInfo{std::move(name), std::move(read)});
  }

  ComponentClass& target_;
};

// Maps class names to classes. Each subsystem declares its classes once at start-up.
class ComponentRegistry {
 public:
  static ComponentRegistry& instance();

  template <class T>
  ClassBuilder<T> declare(std::string name) {
    ComponentClass& c = classOf<T>();
    if (!c.declared()) {
      c.name_ = name;
      c.phases_ = phaseMaskOf<T>();
      if constexpr (std::is_default_constructible_v<T>) {
        c.factory_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
      }
      byName_[std::move(name)] = &c;
    }
    return ClassBuilder<T>(c);
  }
  const ComponentClass* find(std::string_view name) const;

 private:
  std::unordered_map<std::string, ComponentClass*> byName_;
};

}  // namespace engine
