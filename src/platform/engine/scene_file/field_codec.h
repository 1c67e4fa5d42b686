#pragma once

// How field values are read from scene and prefab files.
//
// A field type gets a specialisation of FieldCodec in namespace engine with a reader and, for
// fields that the runner and tools read back, a writer of the same form:
//
//   template <>
//   struct FieldCodec<SpriteRef> {
//     static bool read(SpriteRef& out, const nlohmann::json& value, FieldReadContext& context) {
//       if (!value.is_string()) {
//         return context.expected("a sprite name", value);
//       }
//       const auto file = context.dataDir() / "sprites" / value.get<std::string>();
//       if (!out.load(file)) {
//         return context.fail("no sprite " + value.dump());
//       }
//       return true;
//     }
//     static void write(const SpriteRef& value, nlohmann::json& out) {
//       out = value ? nlohmann::json(value->name) : nlohmann::json();
//     }
//   };
//
// - Check the JSON type before reading it: nlohmann-json turns 1.9 into the int 1 silently.
// - Report a wrong value with context.fail() or context.expected() and return false; the load
//   stops with that one message, completed with the file, the object path and the field.
// - Read the parts of a compound value with context.readElement(), element() or member(), so that
//   messages name the part.
// - References to objects are resolved in context.defer(), which runs after every object of the
//   file has been made (forward references work).
// - The codec's header must be included where the class is described (ENGINE_DESCRIBE:
//   ClassBuilder::field / ::property instantiate the codec).
//
// Enums list their names through EnumCodec (below).

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math/quaternion.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"
#include "platform/engine/scene_file/field_read_context.h"

namespace engine {

// "the number 3", "the string \"abc\"", "an array of 2 elements", ... for messages.
std::string describeJson(const nlohmann::json& value);

template <>
struct FieldCodec<bool> {
  static bool read(bool& out, const nlohmann::json& value, FieldReadContext& context);
  static void write(bool value, nlohmann::json& out) { out = value; }
};

template <class T>
inline constexpr bool kIsIntegerField =
    std::is_same_v<T, signed char> || std::is_same_v<T, short> || std::is_same_v<T, int> ||
    std::is_same_v<T, long> || std::is_same_v<T, long long> || std::is_same_v<T, unsigned char> ||
    std::is_same_v<T, unsigned short> || std::is_same_v<T, unsigned> ||
    std::is_same_v<T, unsigned long> || std::is_same_v<T, unsigned long long>;

// Integers: a JSON integer within the type's range (1.5 is refused, not cut to 1).
template <class T>
struct FieldCodec<T, std::enable_if_t<kIsIntegerField<T>>> {
  static bool read(T& out, const nlohmann::json& value, FieldReadContext& context) {
    constexpr T low = std::numeric_limits<T>::min();
    constexpr T high = std::numeric_limits<T>::max();
    bool fits = false;
    if (value.is_number_unsigned()) {
      fits = std::cmp_less_equal(value.get<std::uint64_t>(), high);
    } else if (value.is_number_integer()) {
      const auto v = value.get<std::int64_t>();
      fits = std::cmp_greater_equal(v, low) && std::cmp_less_equal(v, high);
    } else {
      return context.expected("an integer", value);
    }
    if (!fits) {
      return context.expected(
          "an integer from " + std::to_string(low) + " to " + std::to_string(high), value);
    }
    out = value.is_number_unsigned() ? static_cast<T>(value.get<std::uint64_t>())
                                     : static_cast<T>(value.get<std::int64_t>());
    return true;
  }
  static void write(T value, nlohmann::json& out) { out = value; }
};

// Floating point: any JSON number that the type can hold.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool read(T& out, const nlohmann::json& value, FieldReadContext& context) {
    if (!value.is_number()) {
      return context.expected("a number", value);
    }
    const double v = value.get<double>();
    if (!(v >= -static_cast<double>(std::numeric_limits<T>::max()) &&
          v <= static_cast<double>(std::numeric_limits<T>::max()))) {
      return context.expected("a number within the range of the field", value);
    }
    out = static_cast<T>(v);
    return true;
  }
  static void write(T value, nlohmann::json& out) { out = value; }
};

template <>
struct FieldCodec<std::string> {
  static bool read(std::string& out, const nlohmann::json& value, FieldReadContext& context);
  static void write(const std::string& value, nlohmann::json& out) { out = value; }
};

// [x, y]
template <>
struct FieldCodec<Vector2> {
  static bool read(Vector2& out, const nlohmann::json& value, FieldReadContext& context);
  static void write(const Vector2& value, nlohmann::json& out);
};

// [x, y, z]
template <>
struct FieldCodec<Vector3> {
  static bool read(Vector3& out, const nlohmann::json& value, FieldReadContext& context);
  static void write(const Vector3& value, nlohmann::json& out);
};

// Euler angles in degrees: [x, y, z].
template <>
struct FieldCodec<Quaternion> {
  static bool read(Quaternion& out, const nlohmann::json& value, FieldReadContext& context);
  static void write(const Quaternion& value, nlohmann::json& out);
};

// "#RRGGBB", "#RRGGBBAA", or [r, g, b] / [r, g, b, a] in 0..1.
template <>
struct FieldCodec<Color> {
  static bool read(Color& out, const nlohmann::json& value, FieldReadContext& context);
  static void write(const Color& value, nlohmann::json& out);
};

// Writes each element of a sequence with its codec, as a JSON array.
template <class Sequence>
void writeElements(const Sequence& values, nlohmann::json& out) {
  out = nlohmann::json::array();
  for (const auto& element : values) {
    nlohmann::json one;
    FieldCodec<std::remove_cvref_t<decltype(element)>>::write(element, one);
    out.push_back(std::move(one));
  }
}

template <class X>
struct FieldCodec<std::vector<X>> {
  static bool read(std::vector<X>& out, const nlohmann::json& value, FieldReadContext& context) {
    if (!value.is_array()) {
      return context.expected("an array", value);
    }
    // Elements are read in place: a deferred reference keeps the element's address.
    out.clear();
    out.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      if constexpr (std::is_same_v<X, bool>) {
        bool element = false;
        if (!context.readElement(element, value, i)) {
          return false;
        }
        out[i] = element;
      } else if (!context.readElement(out[i], value, i)) {
        return false;
      }
    }
    return true;
  }
  static void write(const std::vector<X>& value, nlohmann::json& out) requires FieldWriter<X> {
    writeElements(value, out);
  }
};

template <class X, std::size_t N>
struct FieldCodec<std::array<X, N>> {
  static bool read(std::array<X, N>& out, const nlohmann::json& value, FieldReadContext& context) {
    if (!value.is_array() || value.size() != N) {
      return context.expected("an array of " + std::to_string(N) + " elements", value);
    }
    for (std::size_t i = 0; i < N; ++i) {
      if (!context.readElement(out[i], value, i)) {
        return false;
      }
    }
    return true;
  }
  static void write(const std::array<X, N>& value, nlohmann::json& out) requires FieldWriter<X> {
    writeElements(value, out);
  }
};

// An enum is written by name. Its codec lists the names:
//
//   template <>
//   struct FieldCodec<TextAlignment> : EnumCodec<TextAlignment> {
//     static constexpr EnumName<TextAlignment> names[] = {
//         {"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}};
//   };
template <class E>
struct EnumName {
  std::string_view name;
  E value;
};

// `one of "Left", "Center", "Right"`
std::string describeNames(std::span<const std::string_view> names);

template <class E>
struct EnumCodec {
  static bool read(E& out, const nlohmann::json& value, FieldReadContext& context) {
    if (value.is_string()) {
      const auto& text = value.get_ref<const std::string&>();
      for (const EnumName<E>& entry : FieldCodec<E>::names) {
        if (entry.name == text) {
          out = entry.value;
          return true;
        }
      }
    }
    std::vector<std::string_view> names;
    for (const EnumName<E>& entry : FieldCodec<E>::names) {
      names.push_back(entry.name);
    }
    return context.expected(describeNames(names), value);
  }
  static void write(E value, nlohmann::json& out) {
    for (const EnumName<E>& entry : FieldCodec<E>::names) {
      if (entry.value == value) {
        out = entry.name;
        return;
      }
    }
    out = static_cast<std::int64_t>(value);
  }
};

// A plain record (data without behaviour) is a JSON object holding each of its members, every
// one required and no other key allowed. Its codec lists the members by name:
//
//   template <>
//   struct FieldCodec<RowData> : RecordCodec<RowData> {
//     static constexpr auto members = std::make_tuple(ENGINE_RECORD_MEMBER(RowData, DataSet));
//   };
template <class R, class M>
struct RecordMember {
  std::string_view name;
  M R::*member;
};
template <class R, class M>
constexpr RecordMember<R, M> recordMember(std::string_view name, M R::*member) {
  return {name, member};
}
#define ENGINE_RECORD_MEMBER(Record, member) ::engine::recordMember(#member, &Record::member)

// `"a", "b" and "c"` for messages.
std::string describeKeys(std::span<const std::string_view> keys);

template <class R>
struct RecordCodec {
  static bool read(R& out, const nlohmann::json& value, FieldReadContext& context) {
    const auto keys = std::apply(
        [](const auto&... m) { return std::array<std::string_view, sizeof...(m)>{m.name...}; },
        FieldCodec<R>::members);
    if (!value.is_object()) {
      return context.expected("an object with " + describeKeys(keys), value);
    }
    for (const auto& item : value.items()) {
      if (std::find(keys.begin(), keys.end(), item.key()) == keys.end()) {
        return context.fail("unknown key \"" + item.key() + "\"");
      }
    }
    return std::apply([&](const auto&... m) { return (readMember(out, m, value, context) && ...); },
                      FieldCodec<R>::members);
  }

  static void write(const R& value, nlohmann::json& out) {
    out = nlohmann::json::object();
    std::apply(
        [&](const auto&... m) {
          (FieldCodec<std::remove_cvref_t<decltype(value.*(m.member))>>::write(
               value.*(m.member), out[std::string(m.name)]),
           ...);
        },
        FieldCodec<R>::members);
  }

 private:
  template <class M>
  static bool readMember(R& out, const RecordMember<R, M>& m, const nlohmann::json& value,
                         FieldReadContext& context) {
    const auto found = value.find(std::string(m.name));
    if (found == value.end()) {
      return context.fail("missing \"" + std::string(m.name) + "\"");
    }
    return context.member(m.name,
                          [&] { return FieldCodec<M>::read(out.*(m.member), *found, context); });
  }
};

// An object by path ("/Root/Child" or "./Child"); null leaves the handle empty.
template <>
struct FieldCodec<Handle<GameObject>> {
  static bool read(Handle<GameObject>& out, const nlohmann::json& value, FieldReadContext& context);
  // The object's path in its scene; null when the handle is empty or its object gone.
  static void write(const Handle<GameObject>& value, nlohmann::json& out);
};

// A component: an object path meaning the first component of the field's type on it, or
// {"object": path, "component": "ClassName"}; null leaves the handle empty.
struct ComponentReference {
  // Into the value read; it lives while the value does.
  std::string_view path;
  const ComponentClass* componentClass = nullptr;  // null: the first of the field's type
};
bool readComponentReference(const nlohmann::json& value, ComponentReference& out,
                            FieldReadContext& context);
// The first live component made from `componentClass` on the object.
Component* findComponentOfClass(const GameObject& object, const ComponentClass& componentClass);
// The component of `reference` on `object`, checked against the field's type by `fits`; null
// after reporting the error. `wanted` names the field's type in messages.
Component* resolveComponent(GameObject& object, const ComponentReference& reference,
                            const ComponentClass& wanted, Component* firstOfType,
                            bool (*fits)(Component&), FieldReadContext& context);

template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static bool read(Handle<T>& out, const nlohmann::json& value, FieldReadContext& context) {
    if (value.is_null()) {
      out.reset();
      return true;
    }
    ComponentReference reference;
    if (!readComponentReference(value, reference, context)) {
      return false;
    }
    context.deferReference(
        reference.path, &out, reference.componentClass,
        [](FieldReadContext& x, std::string_view path, void* target, const void* detail) {
          GameObject* object = x.resolveObject(path);
          if (object == nullptr) {
            return false;
          }
          const ComponentReference resolved{path, static_cast<const ComponentClass*>(detail)};
          Component* found = resolveComponent(
              *object, resolved, classOf<T>(), object->getComponent<T>(),
              [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; }, x);
          *static_cast<Handle<T>*>(target) = static_cast<T*>(found);
          return found != nullptr;
        });
    return true;
  }
  // The path of the component's object; null when the handle is empty.
  static void write(const Handle<T>& value, nlohmann::json& out) {
    const T* component = value.get();
    FieldCodec<Handle<GameObject>>::write(
        component != nullptr ? Handle<GameObject>(&component->gameObject()) : Handle<GameObject>(),
        out);
  }
};

}  // namespace engine
