/*
 * Looks members up in parsed JSON, checks their types and hands the values to asset loaders. The
 * number and string readers share two private helpers that write the output only after the check,
 * so a failed read leaves the caller's value alone. Every failure becomes a message that starts
 * with the path of the bad value, built by member() and element() as a loader walks down into the
 * document. readDataFile() stands at the front of that path: it turns a folder and a name into the
 * JSON value the other functions then pick apart.
 */
#include "platform/engine/animation/asset_json.h"

#include <nlohmann/json.hpp>

#include "platform/engine/paths.h"
#include "platform/engine/ui/hex_color.h"

namespace engine::asset_json {
namespace {

using nlohmann::json;

// The result points into `object`, so it is good only while that object lives unchanged. A member
// written as null is still found, and so fails the type checks instead of counting as absent.
const json* find(const json& object, std::string_view key) {
  auto it = object.find(key);
  return it != object.end() ? &*it : nullptr;
}

// Returning false lets a reader report and leave in one statement. With `where` "keys[2]" and key
// "time" the message begins "keys[2].time: ".
bool fail(std::string& error, std::string_view where, std::string_view key,
          std::string_view problem) {
  error = member(where, key) + ": " + std::string(problem);
  return false;
}

template <class Number>
bool readNumber(const json& object, std::string_view key, Number& out, std::string_view where,
                std::string& error, bool required) {
  const json* value = find(object, key);
  if (value == nullptr) {
    return required ? fail(error, where, key, "is missing") : true;
  }
  // Whole numbers pass as well as fractions, so 2 is read as 2.0.
  if (!value->is_number()) {
    return fail(error, where, key, "must be a number");
  }
  out = value->get<Number>();
  return true;
}

bool readString(const json& object, std::string_view key, std::string& out, std::string_view where,
                std::string& error, bool required) {
  const json* value = find(object, key);
  if (value == nullptr) {
    return required ? fail(error, where, key, "is missing") : true;
  }
  if (!value->is_string()) {
    return fail(error, where, key, "must be a string");
  }
  out = value->get<std::string>();
  return true;
}

}  // namespace

std::string member(std::string_view where, std::string_view key) {
  std::string result(where);
  // At the root `where` is empty, and the key then stands without a leading dot.
  if (!result.empty()) {
    result += '.';
  }
  result += key;
  return result;
}

std::string element(std::string_view where, std::size_t index) {
  return std::string(where) + "[" + std::to_string(index) + "]";
}

bool optionalNumber(const json& object, std::string_view key, float& out, std::string_view where,
                    std::string& error) {
  return readNumber(object, key, out, where, error, false);
}

bool optionalNumber(const json& object, std::string_view key, double& out, std::string_view where,
                    std::string& error) {
  return readNumber(object, key, out, where, error, false);
}

bool requiredNumber(const json& object, std::string_view key, double& out, std::string_view where,
                    std::string& error) {
  return readNumber(object, key, out, where, error, true);
}

bool optionalBool(const json& object, std::string_view key, bool& out, std::string_view where,
                  std::string& error) {
  const json* value = find(object, key);
  if (value == nullptr) {
    return true;
  }
  // Numbers are refused here: 1 does not count as true.
  if (!value->is_boolean()) {
    return fail(error, where, key, "must be true or false");
  }
  out = value->get<bool>();
  return true;
}

bool optionalString(const json& object, std::string_view key, std::string& out,
                    std::string_view where, std::string& error) {
  return readString(object, key, out, where, error, false);
}

bool requiredString(const json& object, std::string_view key, std::string& out,
                    std::string_view where, std::string& error) {
  return readString(object, key, out, where, error, true);
}

bool optionalArray(const json& object, std::string_view key, const json*& out,
                   std::string_view where, std::string& error) {
  // Unlike the other optional readers this one overwrites `out` at once, so a pointer from an
  // earlier call can't survive. The array still belongs to `object`.
  out = find(object, key);
  if (out != nullptr && !out->is_array()) {
    out = nullptr;
    return fail(error, where, key, "must be an array");
  }
  return true;
}

bool vector3(const json& value, Vector3& out, std::string_view where, std::string& error) {
  // The size is tested before the elements are touched, because indexing a const array past its
  // end is undefined.
  if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
      !value[2].is_number()) {
    error = std::string(where) + ": must be three numbers [x, y, z]";
    return false;
  }
  out = Vector3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
  return true;
}

bool color(const json& value, Color& out, std::string_view where, std::string& error) {
  // A string that is no hex color falls through to the shared error below.
  if (value.is_string() && parseHexColor(value.get_ref<const std::string&>(), out)) {
    return true;
  }
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    // Alpha starts at 1, so a three-channel color is opaque.
    float channels[4] = {0, 0, 0, 1};
    bool ok = true;
    for (std::size_t i = 0; i < value.size(); ++i) {
      // Once one channel fails, `ok` stays false and later ones are not read. The type test must
      // come first, since get<float>() throws on a string. [255, 0, 0] fails at its first channel.
      ok = ok && value[i].is_number() && value[i].get<float>() >= 0 && value[i].get<float>() <= 1;
      channels[i] = ok ? value[i].get<float>() : 0;
    }
    if (ok) {
      out = Color{channels[0], channels[1], channels[2], channels[3]};
      return true;
    }
  }
  error = std::string(where) + ": must be \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1";
  return false;
}

bool isObject(const json& value, std::string_view where, std::string& error) {
  if (!value.is_object()) {
    error = std::string(where.empty() ? "the file" : where) + ": must be an object";
    return false;
  }
  return true;
}

std::filesystem::path currentDataDir() {
  const Paths* paths = Paths::current();
  return paths != nullptr ? paths->dataDir() : std::filesystem::path();
}

bool readDataFile(const std::filesystem::path& dataDir, std::string_view folder,
                  std::string_view name, json& out, std::string& file, std::string& error) {
  // Set before the folder check, so the caller has a relative name to report even without a data
  // folder.
  file = std::string(folder) + "/" + std::string(name) + ".json";
  if (dataDir.empty()) {
    error = "no data folder is set";
    return false;
  }
  const std::filesystem::path path = dataDir / file;
  file = path.string();
  TextReadResult read = readTextFile(path);
  if (!read.ok()) {
    error = read.error;
    return false;
  }
  // The last argument turns exceptions off; a syntax error gives a discarded value instead, which
  // is tested next.
  out = json::parse(read.contents, nullptr, false);
  if (out.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  return true;
}

}  // namespace engine::asset_json
