#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/engine/log.h"
#include "platform/engine/math/vector.h"

namespace engine {

// Readers for the members of data assets (controllers, timelines). Each returns false and sets
// `error` to "<where>.<key>: <problem>" when a member has the wrong type; an absent optional
// member leaves `out` unchanged. Types are checked before reading, so 1.9 never becomes 1.
namespace asset_json {

bool optionalNumber(const nlohmann::json& object, std::string_view key, float& out,
                    std::string_view where, std::string& error);
bool optionalNumber(const nlohmann::json& object, std::string_view key, double& out,
                    std::string_view where, std::string& error);
bool optionalBool(const nlohmann::json& object, std::string_view key, bool& out,
                  std::string_view where, std::string& error);
bool optionalString(const nlohmann::json& object, std::string_view key, std::string& out,
                    std::string_view where, std::string& error);
bool requiredNumber(const nlohmann::json& object, std::string_view key, double& out,
                    std::string_view where, std::string& error);
bool requiredString(const nlohmann::json& object, std::string_view key, std::string& out,
                    std::string_view where, std::string& error);
// An optional array member: `out` is null when it is absent.
bool optionalArray(const nlohmann::json& object, std::string_view key, const nlohmann::json*& out,
                   std::string_view where, std::string& error);
// Three numbers, [x, y, z].
bool vector3(const nlohmann::json& value, Vector3& out, std::string_view where, std::string& error);
// "#RRGGBB", "#RRGGBBAA", or [r, g, b] / [r, g, b, a] in 0..1.
bool color(const nlohmann::json& value, Color& out, std::string_view where, std::string& error);
bool isObject(const nlohmann::json& value, std::string_view where, std::string& error);

std::string member(std::string_view where, std::string_view key);
std::string element(std::string_view where, std::size_t index);

// The data folder the app set (Paths::current()); empty when none is set.
std::filesystem::path currentDataDir();

// Reads and parses `<dataDir>/<folder>/<name>.json`; `file` is set to its path. False, with
// `error` set, when there is no data folder, the file cannot be read or it is not JSON.
bool readDataFile(const std::filesystem::path& dataDir, std::string_view folder,
                  std::string_view name, nlohmann::json& out, std::string& file,
                  std::string& error);

}  // namespace asset_json

// Shared, immutable assets by name. A name that failed to load is remembered with its error, so
// a broken file is read and reported once rather than on every use.
template <class T>
class AssetCache {
 public:
  struct Entry {
    std::shared_ptr<const T> asset;
    std::string error;  // why `asset` is null
    bool reported = false;
  };

  // The entry of `name`, made by `load()` (which returns an Entry) the first time.
  template <class Load>
  Entry& get(std::string_view name, Load&& load) {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
      it = entries_.emplace(std::string(name), load()).first;
    }
    return it->second;
  }
  void put(const std::string& name, std::shared_ptr<const T> asset) {
    entries_[name] = Entry{std::move(asset), {}, false};
  }

  // The entry's asset; a missing one is logged the first time it is asked for here.
  static std::shared_ptr<const T> logged(Entry& entry) {
    if (entry.asset == nullptr && !entry.reported) {
      entry.reported = true;
      Log::error(entry.error);
    }
    return entry.asset;
  }

 private:
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
