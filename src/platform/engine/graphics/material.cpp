/*
 * Builds materials from JSON and shares the named ones through a cache that belongs to the running
 * engine. A load looks in the cache first, then checks the name, reads and parses the file, and
 * hands the fields to the same decoder that serves materials given in place. Failures travel up as
 * null or false with a message in `error`, each level adding where it happened. Only complete
 * materials reach the cache.
 */
#include "platform/engine/graphics/material.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/graphics/immediate.h"
#include "platform/engine/paths.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/hex_color.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The mutex guards the map, not the materials in it. std::less<> lets a string_view be looked up
// without building a string first.
struct Cache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<Material>, std::less<>> byName;
};

// Kept by the running engine, so each run reads its own data folder afresh.
Cache& cache() {
  return engineService<Cache>();
}

bool readColor(const nlohmann::json& value, Color& out, std::string& error) {
  if (value.is_string() && parseHexColor(value.get_ref<const std::string&>(), out)) {
    return true;
  }
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    // Alpha starts at 1, so [1, 0, 0] gives an opaque red; a fourth number replaces it.
    float parts[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) {
        error = "\"color\" must be \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]";
        return false;
      }
      parts[i] = value[i].get<float>();
    }
    out = Color(parts[0], parts[1], parts[2], parts[3]);
    return true;
  }
  error = "\"color\" must be \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)], found " +
          describeJson(value);
  return false;
}

bool readTextureScale(const nlohmann::json& value, Vector2& out, std::string& error) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
    error = "\"textureScale\" must be [x, y], found " + describeJson(value);
    return false;
  }
  out = {value[0].get<float>(), value[1].get<float>()};
  return true;
}

// Names and files are paths below their folder; sub-folders are fine, climbing out is not.
bool staysInside(const fs::path& relative) {
  // An absolute path must be refused because joining it to a folder with `/` would discard the
  // folder.
  if (relative.empty() || relative.is_absolute()) {
    return false;
  }
  // Normalising first folds inner steps: "a/../b" becomes "b" and passes, while "a/../../b"
  // becomes "../b" and is refused.
  for (const fs::path& part : relative.lexically_normal()) {
    if (part == "..") {
      return false;
    }
  }
  return true;
}

bool readTexture(const nlohmann::json& value, const fs::path& dataDir, fs::path& out,
                 std::string& error) {
  if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
    error = "\"texture\" must be a file name under textures/, found " + describeJson(value);
    return false;
  }
  const fs::path relative(value.get_ref<const std::string&>());
  if (!staysInside(relative)) {
    error = "\"texture\" " + relative.string() + " lies outside textures/";
    return false;
  }
  const fs::path file = dataDir / "textures" / relative;
  // The error_code overload does not throw; a path that cannot be examined is reported like a
  // missing file.
  std::error_code ignored;
  if (!fs::is_regular_file(file, ignored)) {
    error = "no texture file " + file.string();
    return false;
  }
  out = file;
  return true;
}

}  // namespace

Material::Material(std::string name, Color color) : name_(std::move(name)), color_(color) {}

bool Material::SetPass(int pass) const {
  if (pass != 0) {
    return false;
  }
  // shared_from_this needs the material to be held by a shared_ptr already; on one built on the
  // stack it throws std::bad_weak_ptr.
  GL::setMaterial(shared_from_this());
  return true;
}

std::shared_ptr<Material> Material::fromJson(const nlohmann::json& fields, std::string name,
                                             const fs::path& dataDir, std::string& error) {
  if (!fields.is_object()) {
    error = "a material must be an object with \"color\", \"texture\" or \"textureScale\", found " +
            describeJson(fields);
    return nullptr;
  }
  auto material = std::make_shared<Material>(std::move(name));
  // The first bad or unknown field abandons the half-built material, so a misspelt key fails
  // loudly instead of being skipped. Fields left out keep their defaults.
  for (const auto& [key, value] : fields.items()) {
    Color color;
    Vector2 scale;
    fs::path texture;
    if (key == "color") {
      if (!readColor(value, color, error)) {
        return nullptr;
      }
      material->setColor(color);
    } else if (key == "texture") {
      if (!readTexture(value, dataDir, texture, error)) {
        return nullptr;
      }
      material->setTexture(std::move(texture));
    } else if (key == "textureScale") {
      if (!readTextureScale(value, scale, error)) {
        return nullptr;
      }
      material->setTextureScale(scale);
    } else {
      error = "unknown material field \"" + key + "\" (known: color, texture, textureScale)";
      return nullptr;
    }
  }
  return material;
}

std::shared_ptr<Material> Material::load(std::string_view name, const fs::path& dataDir,
                                         std::string& error) {
  Cache& shared = cache();
  // Held through the file read and the parse, so two threads asking for the same name end up with
  // the same object. fromJson takes no lock of its own and can be called under it.
  const std::lock_guard lock(shared.mutex);
  // The name alone is the key: once loaded, a material is returned whatever `dataDir` says, and
  // edits to its file go unseen until clear().
  if (const auto it = shared.byName.find(name); it != shared.byName.end()) {
    return it->second;
  }
  if (!staysInside(fs::path(name))) {
    error = "material name \"" + std::string(name) + "\" lies outside materials/";
    return nullptr;
  }
  const fs::path file = dataDir / "materials" / (std::string(name) + ".json");
  TextReadResult read = readTextFile(file);
  if (!read.ok()) {
    error = "no material \"" + std::string(name) + "\": " + read.error;
    return nullptr;
  }
  // The last argument turns exceptions off, so malformed text comes back as a discarded value.
  const nlohmann::json fields = nlohmann::json::parse(read.contents, nullptr, false);
  if (fields.is_discarded()) {
    error = "material file " + file.string() + " is not valid JSON";
    return nullptr;
  }
  std::string reason;
  auto material = fromJson(fields, std::string(name), dataDir, reason);
  if (material == nullptr) {
    error = "material file " + file.string() + ": " + reason;
    return nullptr;
  }
  // Reached only on success, so a failed name is tried again from disk on the next call.
  shared.byName.emplace(std::string(name), material);
  return material;
}

void Material::clear() {
  Cache& shared = cache();
  const std::lock_guard lock(shared.mutex);
  // Drops only the cache's own references. A later load of the same name makes a new object, and
  // changes to it do not reach holders of the old one.
  shared.byName.clear();
}

}  // namespace engine
