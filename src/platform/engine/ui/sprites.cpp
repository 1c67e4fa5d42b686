/*
 * Turns sprite names into shared, immutable sprites by reading and checking JSON files, and
 * remembers the outcome for each name. A lookup tries the cache first; on a miss the name is
 * checked, the file read and parsed, and the result stored, failures included. The mutex is held
 * for the whole of each public call, file reading included. Entries are keyed by name alone, so
 * choosing another folder affects only names that are not cached yet.
 */
#include "platform/engine/ui/sprites.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/engine/ui/hex_color.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Holds either a sprite or an error text. A failed entry stays cached, so its file is not tried
// again until clear() drops the entry or add() replaces it.
struct Entry {
  SpriteRef sprite;
  std::string error;  // why the sprite could not be loaded
  // Set only by get(). A name that first failed through Sprites::load is therefore still logged by
  // the first get().
  bool logged = false;
};

struct Cache {
  std::mutex mutex;
  // The transparent comparator lets find() take a string_view without building a string.
  std::map<std::string, Entry, std::less<>> entries;
  std::optional<fs::path> folder;
};

// Kept by the running engine, so each run reads its own data folder afresh.
Cache& cache() {
  return engineService<Cache>();
}

// Names are file names below the sprites folder; sub-folders are fine, climbing out is not.
bool validName(std::string_view name) {
  // A leading slash would make the path replace the folder when joined instead of lying below it;
  // a trailing one would leave just ".json" as the file name.
  if (name.empty() || name.front() == '/' || name.back() == '/') {
    return false;
  }
  for (char c : name) {
    // The list leaves out backslashes and colons, which some platforms read as path syntax.
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-' || c == '.' || c == ' ' || c == '/';
    if (!plain) {
      return false;
    }
  }
  // Dots pass the character test, so whole path parts are compared: "a/../b" is refused while
  // "a..b" is accepted.
  for (const auto& part : fs::path(name)) {
    if (part == ".." || part == ".") {
      return false;
    }
  }
  return true;
}

bool readColor(const nlohmann::json& data, Color& out, std::string& error) {
  const auto it = data.find("color");
  if (it == data.end()) {
    // A missing color is no error; the caller's default stays in place.
    return true;
  }
  if (!it->is_string() || !parseHexColor(it->get_ref<const std::string&>(), out)) {
    error = "\"color\" must be a text \"#RRGGBB\" or \"#RRGGBBAA\"";
    return false;
  }
  return true;
}

// Fills `sprite` from its file's contents; false with `error` set when the file is not usable.
bool parseSprite(const std::string& text, const fs::path& folder, Sprite& sprite,
                 std::string& error) {
  // The false argument turns exceptions off, so malformed text comes back as a discarded value.
  const nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
  if (data.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!data.is_object()) {
    error = "expected an object";
    return false;
  }
  // Refusing unknown keys turns a misspelling such as "colour" into an error instead of a silently
  // used default.
  for (const auto& [key, value] : data.items()) {
    if (key != "color" && key != "file" && key != "shape" && key != "radius") {
      error = "unknown key \"" + key + "\"";
      return false;
    }
  }
  if (!readColor(data, sprite.color, error)) {
    return false;
  }
  const bool hasFile = data.contains("file");
  const bool hasShape = data.contains("shape");
  if (hasFile && hasShape) {
    error = "\"file\" and \"shape\" cannot both be given";
    return false;
  }
  if (hasFile) {
    const auto& file = data.at("file");
    if (!file.is_string() || file.get_ref<const std::string&>().empty()) {
      error = "\"file\" must be a non-empty text";
      return false;
    }
    sprite.kind = SpriteKind::File;
    // The folder here is the one holding the JSON file: for the sprite "ui/star", a file
    // "star.png" resolves to ui/star.png below the sprites folder.
    sprite.file = folder / file.get<std::string>();
  } else if (hasShape) {
    const auto& shape = data.at("shape");
    if (shape == "circle") {
      sprite.shape = SpriteShape::Circle;
    } else if (shape == "rounded") {
      sprite.shape = SpriteShape::Rounded;
    } else {
      error = "\"shape\" must be \"circle\" or \"rounded\"";
      return false;
    }
    sprite.kind = SpriteKind::Shape;
  } else {
    if (!data.contains("color")) {
      error = "give a \"color\", a \"file\" or a \"shape\"";
      return false;
    }
    sprite.kind = SpriteKind::Color;
  }
  if (const auto it = data.find("radius"); it != data.end()) {
    // Needs the kind and shape settled above. Both are tested because shape defaults to Rounded
    // even for sprites that are not shapes.
    if (sprite.kind != SpriteKind::Shape || sprite.shape != SpriteShape::Rounded) {
      error = "\"radius\" belongs to a rounded shape only";
      return false;
    }
    // At 0.5 of the shorter side, the corners on that side meet in the middle, so a larger radius
    // would not fit.
    if (!it->is_number() || it->get<double>() < 0 || it->get<double>() > 0.5) {
      error = "\"radius\" must be a number from 0 to 0.5";
      return false;
    }
    sprite.cornerRadius = it->get<float>();
  }
  return true;
}

// A folder set in code wins over the configured data folder. It reads the cache's folder, so the
// caller must hold the mutex.
std::optional<fs::path> configuredFolder(const Cache& c) {
  if (c.folder) {
    return c.folder;
  }
  if (const Paths* paths = Paths::current()) {
    return paths->dataFile("sprites");
  }
  return std::nullopt;
}

Entry load(std::string_view name, const std::optional<fs::path>& folder) {
  Entry entry;
  const std::string quoted = "sprite \"" + std::string(name) + "\"";
  if (!validName(name)) {
    entry.error = quoted + ": not a valid sprite name";
    return entry;
  }
  if (!folder) {
    entry.error = quoted + ": no data folder is set";
    return entry;
  }
  // The extension is appended as text, so "icon.v2" becomes "icon.v2.json" and keeps its own dot.
  const fs::path file = *folder / (std::string(name) + ".json");
  const TextReadResult read = readTextFile(file);
  if (!read.ok()) {
    entry.error = quoted + ": " + read.error;
    return entry;
  }
  Sprite sprite;
  sprite.name = std::string(name);
  std::string error;
  if (!parseSprite(read.contents, file.parent_path(), sprite, error)) {
    entry.error = quoted + ": " + file.string() + ": " + error;
    return entry;
  }
  entry.sprite = std::make_shared<const Sprite>(std::move(sprite));
  return entry;
}

// The caller must hold the mutex. The folder matters only on a miss, and the returned reference
// survives later insertions because map nodes do not move.
Entry& find(Cache& c, std::string_view name, const std::optional<fs::path>& folder) {
  if (const auto it = c.entries.find(name); it != c.entries.end()) {
    return it->second;
  }
  return c.entries.emplace(std::string(name), load(name, folder)).first->second;
}

}  // namespace

SpriteRef Sprites::get(std::string_view name) {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  Entry& entry = find(c, name, configuredFolder(c));
  if (!entry.sprite && !entry.logged) {
    entry.logged = true;
    Log::error(entry.error);
  }
  return entry.sprite;
}

SpriteRef Sprites::load(std::string_view name, const fs::path& folder, std::string& error) {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  const Entry& entry = find(c, name, folder);
  // On success this empties the caller's text, since a loaded entry has no error.
  error = entry.error;
  return entry.sprite;
}

SpriteRef Sprites::add(Sprite sprite) {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  // Copied first, because the sprite, name included, is moved away below.
  std::string name = sprite.name;
  Entry entry;
  entry.sprite = std::make_shared<const Sprite>(std::move(sprite));
  // Replaces the whole entry, so an earlier failure of this name is forgotten too. Holders of the
  // old sprite keep it alive.
  c.entries.insert_or_assign(std::move(name), entry);
  return entry.sprite;
}

void Sprites::setFolder(fs::path folder) {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  c.folder = std::move(folder);
}

void Sprites::clear() {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  c.entries.clear();
  c.folder.reset();
}

}  // namespace engine
