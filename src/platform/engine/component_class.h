#pragma once

// How a component class tells the engine its name, fields and operations.
//
// The class declares itself in its public part, and lists its fields and operations beside its
// member functions, once, with each name taken from the member:
//
//   class NpcSpawner : public Component {
//    public:
//     ENGINE_CLASS(NpcSpawner);
//     Handle<GameObject> npcPrefab;
//     void SpawnOne();
//   };
//
//   ENGINE_DESCRIBE(NpcSpawner) {                 // in npc_spawner.cpp
//     c.field(ENGINE_MEMBER(npcPrefab)).operation(ENGINE_MEMBER(SpawnOne));
//   }
//
// A derived class starts with `c.inherit<Base>()` and gets every field and operation of the base.
// A name declared twice in one class (also over an inherited one) or a class name taken by two
// C++ classes throws ClassRegistrationError when the subsystem registers its classes, so the run
// stops at start-up with a message naming the class and the member.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object_table.h"

// In the public part of a component class: names the class after its C++ name and declares the
// function that describes it (defined with ENGINE_DESCRIBE, or inline right after the macro with
// the builder named `c`).
#define ENGINE_CLASS(Class)                              \
  using Described = Class;                               \
  static constexpr std::string_view kClassName = #Class; \
  static void describe([[maybe_unused]] ::engine::ClassBuilder<Class>& c)

// Defines the describing function of `Class` out of line; the builder is named `c`.
#define ENGINE_DESCRIBE(Class) \
  void Class::describe([[maybe_unused]] ::engine::ClassBuilder<Class>& c)

// A member's name and its pointer, for ClassBuilder::field, ::property and ::operation. A
// trailing underscore of a private member is not part of the field's name.
#define ENGINE_MEMBER(member) #member, &Described::member

namespace engine {

template <class T>
class ClassBuilder;

class ClassRegistrationError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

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

// Reading (and writing back) one field type of a scene file. Each field type specialises this
// with
//   static bool read(T& out, const nlohmann::json& value, FieldReadContext& context);
//   static void write(const T& value, nlohmann::json& out);   // optional
// read reports a wrong value through the context and returns false; write gives the value in the
// form read accepts (scene_file/field_codec.h).
template <class T, class Enable = void>
struct FieldCodec;

// A field type whose codec can write values back (for the runner's checks and dumps).
template <class T>
concept FieldWriter = requires(const T& value, nlohmann::json& out) {
  FieldCodec<T>::write(value, out);
};

// Runs `apply` once the value a codec has just read is complete: at once, or in the resolve pass
// after the references the codec deferred (scene_file/field_read_context.h).
void applyWhenResolved(FieldReadContext& context, std::function<void()> apply);
// Whether the field being read has deferred work, so its value is complete only after it.
bool deferredInField(const FieldReadContext& context);

// Field types whose codecs finish the value inside read(), deferring nothing that writes to it,
// so a property of one can be read into a local and set at once.
template <class V>
inline constexpr bool kReadAtOnce =
    std::is_arithmetic_v<V> || std::is_enum_v<V> || std::is_same_v<V, std::string>;

// Whether a field holds references to scene objects (a handle, or an array or vector of them),
// and whether all of them are set.
template <class M>
struct ReferenceField : std::false_type {};
template <class T>
struct ReferenceField<Handle<T>> : std::true_type {
  static bool set(const Handle<T>& handle) { return static_cast<bool>(handle); }
};
template <class X>
struct ReferenceField<std::vector<X>> : ReferenceField<X> {
  static bool set(const std::vector<X>& all) {
    for (const X& one : all) {
      if (!ReferenceField<X>::set(one)) {
        return false;
      }
    }
    return true;
  }
};
template <class X, std::size_t N>
struct ReferenceField<std::array<X, N>> : ReferenceField<X> {
  static bool set(const std::array<X, N>& all) {
    for (const X& one : all) {
      if (!ReferenceField<X>::set(one)) {
        return false;
      }
    }
    return true;
  }
};

// An editable field of a component class, set from scene and prefab files by its name.
struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const nlohmann::json&, FieldReadContext&)> read;
  // The field's value in the form `read` accepts; null when its type has no writer.
  std::function<void(const Component&, nlohmann::json&)> write;
  // For fields holding references: whether every one is set. Null for other fields.
  std::function<bool(const Component&)> referencesSet;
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
  std::unique_ptr<Component> create() const { return factory_ != nullptr ? factory_() : nullptr; }
  bool creatable() const { return factory_ != nullptr; }
  std::uint8_t phases() const { return phases_; }

 private:
  template <class T>
  friend class ClassBuilder;
  friend class ComponentRegistry;

  std::string name_;
  std::unique_ptr<Component> (*factory_)() = nullptr;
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

// Fills a class's field and operation lists; made by the registry for T::describe.
template <class T>
class ClassBuilder {
 public:
  ClassBuilder(ComponentClass& target, std::string_view className)
      : target_(target), className_(className) {}

  // Every field and operation of `Base`, described by Base::describe.
  template <class Base>
  requires std::is_base_of_v<Base, T> &&(!std::is_same_v<Base, T>)ClassBuilder& inherit() {
    static_assert(std::is_same_v<typename Base::Described, Base>,
                  "the base declares itself with ENGINE_CLASS");
    ClassBuilder<Base> base(target_, className_);
    Base::describe(base);
    return *this;
  }

  template <class C>
  requires std::is_base_of_v<C, T> ClassBuilder& operation(std::string_view name,
                                                           void (C::*method)()) {
    add(name, OperationArgument::Kind::None,
        [method](Component& c, const OperationArgument&) { (static_cast<T&>(c).*method)(); });
    return *this;
  }
  template <class C>
  requires std::is_base_of_v<C, T> ClassBuilder& operation(std::string_view name,
                                                           void (C::*method)(int)) {
    add(name, OperationArgument::Kind::Int,
        [method](Component& c, const auto& a) { (static_cast<T&>(c).*method)(a.intValue); });
    return *this;
  }
  template <class C>
  requires std::is_base_of_v<C, T> ClassBuilder& operation(std::string_view name,
                                                           void (C::*method)(float)) {
    add(name, OperationArgument::Kind::Float,
        [method](Component& c, const auto& a) { (static_cast<T&>(c).*method)(a.floatValue); });
    return *this;
  }
  template <class C>
  requires std::is_base_of_v<C, T> ClassBuilder& operation(std::string_view name,
                                                           void (C::*method)(bool)) {
    add(name, OperationArgument::Kind::Bool,
        [method](Component& c, const auto& a) { (static_cast<T&>(c).*method)(a.boolValue); });
    return *this;
  }
  template <class C>
  requires std::is_base_of_v<C, T> ClassBuilder& operation(std::string_view name,
                                                           void (C::*method)(const std::string&)) {
    add(name, OperationArgument::Kind::String,
        [method](Component& c, const auto& a) { (static_cast<T&>(c).*method)(a.stringValue); });
    return *this;
  }

  // A field stored in a data member (of T or of one of its bases).
  template <class M, class C>
  requires std::is_base_of_v<C, T> ClassBuilder& field(std::string_view name, M C::*member) {
    FieldInfo info;
    info.read = [member](Component& c, const nlohmann::json& v, FieldReadContext& x) {
      return FieldCodec<M>::read(static_cast<T&>(c).*member, v, x);
    };
    if constexpr (FieldWriter<M>) {
      info.write = [member](const Component& c, nlohmann::json& out) {
        FieldCodec<M>::write(static_cast<const T&>(c).*member, out);
      };
    }
    if constexpr (ReferenceField<M>::value) {
      info.referencesSet = [member](const Component& c) {
        return ReferenceField<M>::set(static_cast<const T&>(c).*member);
      };
    }
    addField(withoutTrailingUnderscore(name), std::move(info));
    return *this;
  }

  // A field set through a setter (for values that are clamped or have side effects) and read
  // back through a getter or a data member. A value holding references reaches the setter once
  // they are resolved, so it is kept until then.
  template <class Getter, class M, class C>
  requires std::is_base_of_v<C, T> ClassBuilder& property(std::string_view name, Getter getter,
                                                          void (C::*setter)(M)) {
    using Value = std::remove_cvref_t<M>;
    FieldInfo info;
    info.read = [setter](Component& c, const nlohmann::json& v, FieldReadContext& x) {
      if constexpr (kReadAtOnce<Value>) {
        Value value{};
        if (!FieldCodec<Value>::read(value, v, x)) {
          return false;
        }
        (static_cast<T&>(c).*setter)(std::move(value));
        return true;
      } else {
        auto value = std::make_shared<Value>();
        if (!FieldCodec<Value>::read(*value, v, x)) {
          return false;
        }
        if (!deferredInField(x)) {
          (static_cast<T&>(c).*setter)(std::move(*value));
          return true;
        }
        applyWhenResolved(x,
                          [&c, setter, value] { (static_cast<T&>(c).*setter)(std::move(*value)); });
        return true;
      }
    };
    if constexpr (FieldWriter<Value>) {
      info.write = [getter](const Component& c, nlohmann::json& out) {
        FieldCodec<Value>::write(Value(std::invoke(getter, static_cast<const T&>(c))), out);
      };
    }
    addField(std::string(name), std::move(info));
    return *this;
  }

 private:
  static std::string withoutTrailingUnderscore(std::string_view name) {
    if (name.size() > 1 && name.back() == '_') {
      name.remove_suffix(1);
    }
    return std::string(name);
  }

  void add(std::string_view name, OperationArgument::Kind kind,
           std::function<void(Component&, const OperationArgument&)> call) {
    if (target_.findOperation(name) != nullptr) {
      throwDuplicate("operation", name);
    }
    target_.operations_.push_back(Operation{std::string(name), kind, std::move(call)});
  }

  void addField(std::string name, FieldInfo info) {
    if (target_.findField(name) != nullptr) {
      throwDuplicate("field", name);
    }
    info.name = std::move(name);
    target_.fields_.push_back(std::move(info));
  }

  [[noreturn]] void throwDuplicate(std::string_view what, std::string_view name) const {
    throw ClassRegistrationError("Component class " + std::string(className_) + ": " +
                                 std::string(what) + " \"" + std::string(name) +
                                 "\" is declared twice");
  }

  ComponentClass& target_;
  std::string_view className_;
};

// Maps class names to classes. Each subsystem registers its classes once at start-up; registering
// a class again does nothing.
class ComponentRegistry {
 public:
  static ComponentRegistry& instance();

  template <class... T>
  void add() {
    (addOne<T>(), ...);
  }
  const ComponentClass* find(std::string_view name) const;

 private:
  template <class T>
  void addOne() {
    static_assert(std::is_same_v<typename T::Described, T>,
                  "the class declares itself with ENGINE_CLASS");
    ComponentClass& registered = classOf<T>();
    if (registered.declared()) {
      return;
    }
    // Described into a copy first, so that a class that fails stays unregistered.
    ComponentClass staged;
    staged.name_ = std::string(T::kClassName);
    staged.phases_ = phaseMaskOf<T>();
    if constexpr (std::is_default_constructible_v<T>) {
      staged.factory_ = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    }
    ClassBuilder<T> builder(staged, T::kClassName);
    T::describe(builder);
    claimName(staged.name_, registered);
    registered = std::move(staged);
  }

  // Throws when another class holds the name.
  void claimName(const std::string& name, ComponentClass& owner);

  std::unordered_map<std::string, ComponentClass*> byName_;
};

// One log line naming the reference fields of `component` that are empty (none when all are
// set), for components whose steps skip what an empty reference would serve.
void reportUnsetReferences(const Component& component);

}  // namespace engine
