/*
 * Converts JSON values to engine field values and back, and words the messages for values that do
 * not fit. Each reader checks the JSON type before extracting anything, reports through the
 * FieldReadContext and returns false on failure. References take two steps: reading checks their
 * form and hands the path to the context, and a callback looks the object up later. For
 * components, readComponentReference does the first step and resolveComponent the second, after
 * the object has been found.
 */
#include "platform/engine/scene_file/field_codec.h"

#include <limits>
#include <optional>

namespace engine {
namespace {

constexpr std::string_view kObjectPath = R"(an object path ("/Root/Child" or "./Child"))";
constexpr std::string_view kComponentReference =
    R"(a component reference (an object path, or {"object": path, "component": class}))";
constexpr std::string_view kColor = R"(a colour ("#RRGGBB", "#RRGGBBAA" or [r, g, b, a]))";

// Reads `count` numbers of an array into `out`.
bool readNumbers(float* out, std::size_t count, const nlohmann::json& value,
                 FieldReadContext& context) {
  // The exact size is settled first, so both loops below can index without further checks.
  if (!value.is_array() || value.size() != count) {
    return context.expected("an array of " + std::to_string(count) + " numbers", value);
  }
  // Numbers a float holds are taken at once; the codec of each element says what is wrong
  // with one that is not, naming it.
  constexpr double kMax = std::numeric_limits<float>::max();
  // Counts the elements taken so far and marks where the slow loop starts. For [1, "a", 3] the
  // fast loop stops at 1, and readElement then reports element 1.
  std::size_t taken = 0;
  for (; taken < count; ++taken) {
    const nlohmann::json& element = value[taken];
    if (!element.is_number()) {
      break;
    }
    const double v = element.get<double>();
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // The check must come before the cast to float.
    if (!(v >= -kMax && v <= kMax)) {
      break;
    }
    out[taken] = static_cast<float>(v);
  }
  for (std::size_t i = taken; i < count; ++i) {
    if (!context.readElement(out[i], value, i)) {
      return false;
    }
  }
  return true;
}

std::optional<int> hexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  // Empty rather than 0, since 0 is a real digit value.
  return std::nullopt;
}

// "#FF8000" gives red 255/255 = 1, green 128/255, about 0.502, blue 0 and the preset alpha 1. A
// nine-character text replaces the alpha as well.
std::optional<Color> parseHexColor(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) {
    return std::nullopt;
  }
  if (text.front() != '#') {
    return std::nullopt;
  }
  float channels[4] = {0, 0, 0, 1};
  // Pairs start at 1, 3, 5 and, for nine characters, 7. The accepted lengths are odd, so the
  // second digit of a pair is always inside the text.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const auto high = hexDigit(text[i * 2 + 1]);
    const auto low = hexDigit(text[i * 2 + 2]);
    if (!high || !low) {
      return std::nullopt;
    }
    channels[i] = static_cast<float>(*high * 16 + *low) / 255.0f;
  }
  return Color(channels[0], channels[1], channels[2], channels[3]);
}

}  // namespace

// Booleans, numbers and strings are shown in full, with dump adding the quotes and escapes to a
// string. Arrays give only their length and objects only their kind, which keeps messages short
// however large the value is.
std::string describeJson(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "the boolean " + value.dump();
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "the number " + value.dump();
    case nlohmann::json::value_t::string:
      return "the string " + value.dump();
    case nlohmann::json::value_t::array:
      if (value.empty()) {
        return "an empty array";
      }
      return "an array of " + std::to_string(value.size()) +
             (value.size() == 1 ? " element" : " elements");
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::binary:
    case nlohmann::json::value_t::discarded:
      break;
  }
  return "a value of no JSON type";
}

std::string describeNames(std::span<const std::string_view> names) {
  std::string text = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) {
      text += ", ";
    }
    text += '"';
    text += names[i];
    text += '"';
  }
  return text;
}

std::string describeKeys(std::span<const std::string_view> keys) {
  std::string text;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) {
      // Only the last key gets " and ": two keys read `"a" and "b"`, and a single key stands
      // alone.
      text += i + 1 == keys.size() ? " and " : ", ";
    }
    text += '"';
    text += keys[i];
    text += '"';
  }
  return text;
}

bool FieldCodec<bool>::read(bool& out, const nlohmann::json& value, FieldReadContext& context) {
  if (!value.is_boolean()) {
    return context.expected("a boolean", value);
  }
  out = value.get<bool>();
  return true;
}

bool FieldCodec<std::string>::read(std::string& out, const nlohmann::json& value,
                                   FieldReadContext& context) {
  if (!value.is_string()) {
    return context.expected("a string", value);
  }
  out = value.get<std::string>();
  return true;
}

bool FieldCodec<Vector2>::read(Vector2& out, const nlohmann::json& value,
                               FieldReadContext& context) {
  // Read into a local array first, because readNumbers may fill some elements before it fails; the
  // field then keeps its old value.
  float v[2];
  if (!readNumbers(v, 2, value, context)) {
    return false;
  }
  out = Vector2(v[0], v[1]);
  return true;
}

bool FieldCodec<Vector3>::read(Vector3& out, const nlohmann::json& value,
                               FieldReadContext& context) {
  float v[3];
  if (!readNumbers(v, 3, value, context)) {
    return false;
  }
  out = Vector3(v[0], v[1], v[2]);
  return true;
}

bool FieldCodec<Quaternion>::read(Quaternion& out, const nlohmann::json& value,
                                  FieldReadContext& context) {
  float v[3];
  // Checked here only for the wording, so that a value of the wrong kind is told about Euler
  // angles. An array of the wrong length gets the message of readNumbers instead.
  if (!value.is_array()) {
    return context.expected("Euler angles in degrees (an array of 3 numbers)", value);
  }
  if (!readNumbers(v, 3, value, context)) {
    return false;
  }
  out = Quaternion::Euler(v[0], v[1], v[2]);
  return true;
}

bool FieldCodec<Color>::read(Color& out, const nlohmann::json& value, FieldReadContext& context) {
  if (value.is_string()) {
    const auto parsed = parseHexColor(value.get_ref<const std::string&>());
    if (!parsed) {
      return context.expected(kColor, value);
    }
    out = *parsed;
    return true;
  }
  if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
    return context.expected(kColor, value);
  }
  // Alpha starts at 1 and stays so when the array has only three channels.
  float v[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!context.readElement(v[i], value, i)) {
      return false;
    }
  }
  out = Color(v[0], v[1], v[2], v[3]);
  return true;
}

bool FieldCodec<Handle<GameObject>>::read(Handle<GameObject>& out, const nlohmann::json& value,
                                          FieldReadContext& context) {
  // Null is a valid value meaning no object, so it clears the handle at once and nothing is
  // deferred.
  if (value.is_null()) {
    out.reset();
    return true;
  }
  if (!value.is_string() || !FieldReadContext::isObjectPath(value.get_ref<const std::string&>())) {
    return context.expected(kObjectPath, value);
  }
  // The object may not have been made yet, so only the path and the handle's address are passed
  // on. The handle must stay at that address until the callback runs. The callback captures
  // nothing and gets all it needs as arguments.
  context.deferReference(value.get_ref<const std::string&>(), &out, nullptr,
                         [](FieldReadContext& x, std::string_view path, void* target, const void*) {
                           GameObject* found = x.resolveObject(path);
                           *static_cast<Handle<GameObject>*>(target) = found;
                           return found != nullptr;
                         });
  return true;
}

void FieldCodec<Vector2>::write(const Vector2& value, nlohmann::json& out) {
  out = nlohmann::json::array({value.x, value.y});
}

void FieldCodec<Vector3>::write(const Vector3& value, nlohmann::json& out) {
  out = nlohmann::json::array({value.x, value.y, value.z});
}

void FieldCodec<Quaternion>::write(const Quaternion& value, nlohmann::json& out) {
  // Uses the Vector3 writer to produce the same [x, y, z] form that the reader takes.
  FieldCodec<Vector3>::write(value.eulerAngles(), out);
}

void FieldCodec<Color>::write(const Color& value, nlohmann::json& out) {
  // Writes four numbers whatever form was read, so a colour given as "#FF8000" comes back as an
  // array, which the reader also accepts.
  out = nlohmann::json::array({value.r, value.g, value.b, value.a});
}

void FieldCodec<Handle<GameObject>>::write(const Handle<GameObject>& value, nlohmann::json& out) {
  const GameObject* object = value.get();
  // A default-made json is null, which the reader turns back into an empty handle.
  out = object != nullptr ? nlohmann::json(object->path()) : nlohmann::json();
}

bool readComponentReference(const nlohmann::json& value, ComponentReference& out,
                            FieldReadContext& context) {
  // The short form leaves componentClass as the caller set it; null, its default, asks for the
  // first component of the field's type.
  if (value.is_string()) {
    if (!FieldReadContext::isObjectPath(value.get_ref<const std::string&>())) {
      return context.expected(kObjectPath, value);
    }
    // A view into the JSON string, not a copy, so it must not outlive the value.
    out.path = value.get_ref<const std::string&>();
    return true;
  }
  if (!value.is_object()) {
    return context.expected(kComponentReference, value);
  }
  // Unknown keys are refused before missing ones are looked for. A misspelt "component" is
  // therefore reported by the name that was written, not as a missing key.
  for (const auto& [key, member] : value.items()) {
    if (key != "object" && key != "component") {
      return context.fail("unknown key \"" + key + "\"");
    }
  }
  const auto object = value.find("object");
  const auto component = value.find("component");
  if (object == value.end() || component == value.end()) {
    // When both keys are missing, "object" is the one named.
    return context.fail(std::string("missing \"") +
                        (object == value.end() ? "object" : "component") + "\"");
  }
  const bool pathOk = context.member("object", [&] {
    if (!object->is_string() ||
        !FieldReadContext::isObjectPath(object->get_ref<const std::string&>())) {
      return context.expected(kObjectPath, *object);
    }
    out.path = object->get_ref<const std::string&>();
    return true;
  });
  // Stops here so that a bad path is not followed by a second message about the component.
  if (!pathOk) {
    return false;
  }
  return context.member("component", [&] {
    if (!component->is_string()) {
      return context.expected("a component class name", *component);
    }
    // Classes come from the registry and not from the file, so the name is looked up now, while
    // the object's path has to wait.
    out.componentClass =
        ComponentRegistry::instance().find(component->get_ref<const std::string&>());
    if (out.componentClass == nullptr) {
      return context.fail("unknown component class " + component->dump());
    }
    return true;
  });
}

Component* findComponentOfClass(const GameObject& object, const ComponentClass& componentClass) {
  for (const auto& component : object.components()) {
    // Compares the class records by address, so a component of a derived class with its own record
    // does not match. Destroyed components can still be in the object's list and are skipped.
    if (component->componentClass() == &componentClass && !component->isDestroyed()) {
      return component.get();
    }
  }
  return nullptr;
}

Component* resolveComponent(GameObject& object, const ComponentReference& reference,
                            const ComponentClass& wanted, Component* firstOfType,
                            bool (*fits)(Component&), FieldReadContext& context) {
  // The messages' texts are made only for a message.
  auto wantedName = [&] { return wanted.declared() ? wanted.name() : std::string("matching"); };
  auto where = [&] { return "\"" + std::string(reference.path) + "\""; };
  // No class was named, so the caller's first component of the field's type is the answer, or null
  // after the message.
  if (reference.componentClass == nullptr) {
    if (firstOfType == nullptr) {
      context.fail("object " + where() + " has no " + wantedName() + " component");
    }
    return firstOfType;
  }
  // A named class overrides firstOfType: when several components on the object would suit the
  // field, this picks the one meant.
  Component* found = findComponentOfClass(object, *reference.componentClass);
  if (found == nullptr) {
    context.fail("object " + where() + " has no " + reference.componentClass->name() +
                 " component");
    return nullptr;
  }
  // The class exists on the object but may still not suit the field. The component codec casts the
  // result to the field's type with static_cast, which checks nothing, so a component that does
  // not fit must come back as null.
  if (!fits(*found)) {
    context.fail("the " + reference.componentClass->name() + " component of " + where() +
                 " is not a " + wantedName() + " component");
    return nullptr;
  }
  return found;
}

}  // namespace engine
