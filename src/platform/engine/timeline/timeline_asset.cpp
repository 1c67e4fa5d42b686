#include "platform/engine/timeline/timeline_asset.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/animation/asset_json.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace engine {

using nlohmann::json;
namespace aj = asset_json;

namespace {

// Kept by the running engine, so each run reads its own data folder afresh.
AssetCache<TimelineAsset>& cache() {
  return engineService<AssetCache<TimelineAsset>>();
}

}  // namespace

// Fills a timeline from its JSON, keeping the path of the member being read for messages.
class TimelineAssetReader {
 public:
  TimelineAssetReader(TimelineAsset& out, std::string& error) : out_(out), error_(error) {}

  bool read(const json& data) {
    const json* tracks = nullptr;
    if (!aj::isObject(data, "", error_) ||
        !aj::requiredNumber(data, "duration", out_.duration_, "", error_) ||
        !aj::optionalArray(data, "tracks", tracks, "", error_)) {
      return false;
    }
    if (out_.duration_ < 0) {
      return fail("duration", "must not be negative");
    }
    if (tracks != nullptr) {
      for (std::size_t i = 0; i < tracks->size(); ++i) {
        if (!readTrack((*tracks)[i], aj::element("tracks", i))) {
          return false;
        }
      }
    }
    std::stable_sort(
        out_.signals_.begin(), out_.signals_.end(),
        [](const TimelineSignal& a, const TimelineSignal& b) { return a.time < b.time; });
    return true;
  }

 private:
  bool fail(const std::string& where, std::string_view problem) {
    error_ = where + ": " + std::string(problem);
    return false;
  }

  bool readTrack(const json& t, const std::string& where) {
    std::string type;
    std::string path;
    if (!aj::isObject(t, where, error_) || !aj::requiredString(t, "type", type, where, error_) ||
        !aj::requiredString(t, "object", path, where, error_)) {
      return false;
    }
    if (type == "activation") {
      return readActivation(t, where, std::move(path));
    }
    if (type == "transform") {
      return readTransform(t, where, std::move(path));
    }
    if (type == "signal") {
      return readSignals(t, where, path);
    }
    return fail(aj::member(where, "type"), "must be activation, transform or signal");
  }

  bool readActivation(const json& t, const std::string& where, std::string path) {
    ActivationTrack track;
    track.path = std::move(path);
    const json* intervals = nullptr;
    std::string post = "revert";
    if (!aj::optionalArray(t, "intervals", intervals, where, error_) ||
        !aj::optionalString(t, "postPlayback", post, where, error_)) {
      return false;
    }
    if (post == "revert") {
      track.postPlayback = PostPlayback::Revert;
    } else if (post == "active") {
      track.postPlayback = PostPlayback::Active;
    } else if (post == "inactive") {
      track.postPlayback = PostPlayback::Inactive;
    } else if (post == "leaveAsIs") {
      track.postPlayback = PostPlayback::LeaveAsIs;
    } else {
      return fail(aj::member(where, "postPlayback"),
                  "must be revert, active, inactive or leaveAsIs");
    }
    if (intervals != nullptr) {
      for (std::size_t i = 0; i < intervals->size(); ++i) {
        const json& v = (*intervals)[i];
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
            v[0].get<double>() < 0 || v[1].get<double>() < v[0].get<double>()) {
          return fail(aj::element(aj::member(where, "intervals"), i),
                      "must be [start, end] with 0 <= start <= end");
        }
        track.intervals.push_back({v[0].get<double>(), v[1].get<double>()});
      }
    }
    out_.activation_.push_back(std::move(track));
    return true;
  }

  bool readTransform(const json& t, const std::string& where, std::string path) {
    TransformTrack track;
    track.path = std::move(path);
    const json* keys = nullptr;
    if (!aj::optionalArray(t, "keys", keys, where, error_)) {
      return false;
    }
    if (keys == nullptr || keys->empty()) {
      return fail(aj::member(where, "keys"), "at least one key is needed");
    }
    for (std::size_t i = 0; i < keys->size(); ++i) {
      const json& k = (*keys)[i];
      const std::string at = aj::element(aj::member(where, "keys"), i);
      TransformTrack::Key key;
      if (!aj::isObject(k, at, error_) || !aj::requiredNumber(k, "time", key.time, at, error_)) {
        return false;
      }
      const bool hasPosition = k.contains("position");
      const bool hasRotation = k.contains("rotation");
      if (i == 0) {
        track.animatesPosition = hasPosition;
        track.animatesRotation = hasRotation;
        if (!hasPosition && !hasRotation) {
          return fail(at, "a key needs a position or a rotation");
        }
      } else if (hasPosition != track.animatesPosition || hasRotation != track.animatesRotation) {
        return fail(at, "every key of a track must give the same values as the first");
      }
      if ((hasPosition &&
           !aj::vector3(k["position"], key.position, aj::member(at, "position"), error_)) ||
          (hasRotation &&
           !aj::vector3(k["rotation"], key.rotation, aj::member(at, "rotation"), error_))) {
        return false;
      }
      if (!track.keys.empty() && key.time < track.keys.back().time) {
        return fail(aj::member(at, "time"), "keys must be in time order");
      }
      track.keys.push_back(key);
    }
    out_.transforms_.push_back(std::move(track));
    return true;
  }

  bool readArgument(const json& s, const std::string& where, OperationArgument& out) {
    auto it = s.find("argument");
    if (it == s.end()) {
      return true;
    }
    if (it->is_boolean()) {
      out.kind = OperationArgument::Kind::Bool;
      out.boolValue = it->get<bool>();
    } else if (it->is_number_integer()) {
      out.kind = OperationArgument::Kind::Int;
      out.intValue = it->get<int>();
      out.floatValue = static_cast<float>(out.intValue);
    } else if (it->is_number()) {
      out.kind = OperationArgument::Kind::Float;
      out.floatValue = it->get<float>();
    } else if (it->is_string()) {
      out.kind = OperationArgument::Kind::String;
      out.stringValue = it->get<std::string>();
    } else {
      return fail(aj::member(where, "argument"), "must be a number, true/false or a string");
    }
    return true;
  }

  bool readSignals(const json& t, const std::string& where, const std::string& path) {
    const json* signals = nullptr;
    if (!aj::optionalArray(t, "signals", signals, where, error_)) {
      return false;
    }
    if (signals == nullptr) {
      return true;
    }
    for (std::size_t i = 0; i < signals->size(); ++i) {
      const json& s = (*signals)[i];
      const std::string at = aj::element(aj::member(where, "signals"), i);
      TimelineSignal signal;
      signal.path = path;
      if (!aj::isObject(s, at, error_) || !aj::requiredNumber(s, "time", signal.time, at, error_) ||
          !aj::requiredString(s, "component", signal.component, at, error_) ||
          !aj::requiredString(s, "operation", signal.operation, at, error_) ||
          !readArgument(s, at, signal.argument)) {
        return false;
      }
      if (signal.time < 0) {
        return fail(aj::member(at, "time"), "must not be negative");
      }
      out_.signals_.push_back(std::move(signal));
    }
    return true;
  }

  TimelineAsset& out_;
  std::string& error_;
};

std::shared_ptr<const TimelineAsset> TimelineAsset::parse(std::string name, const json& data,
                                                          std::string& error) {
  auto asset = std::make_shared<TimelineAsset>();
  asset->name_ = std::move(name);
  TimelineAssetReader reader(*asset, error);
  if (!reader.read(data)) {
    return nullptr;
  }
  return asset;
}

namespace {

AssetCache<TimelineAsset>::Entry& timelineEntry(std::string_view name,
                                                const std::filesystem::path& dataDir) {
  return cache().get(name, [&] {
    AssetCache<TimelineAsset>::Entry entry;
    json data;
    std::string file;
    if (aj::readDataFile(dataDir, "timelines", name, data, file, entry.error)) {
      entry.asset = TimelineAsset::parse(std::string(name), data, entry.error);
    }
    if (entry.asset == nullptr) {
      entry.error = "timeline '" + std::string(name) + "' (" + file + "): " + entry.error;
    }
    return entry;
  });
}

}  // namespace

std::shared_ptr<const TimelineAsset> TimelineAsset::load(std::string_view name) {
  return AssetCache<TimelineAsset>::logged(timelineEntry(name, aj::currentDataDir()));
}

std::shared_ptr<const TimelineAsset> TimelineAsset::load(std::string_view name,
                                                         const std::filesystem::path& dataDir,
                                                         std::string& error) {
  const auto& entry = timelineEntry(name, dataDir);
  error = entry.error;
  return entry.asset;
}

void TimelineAsset::add(std::shared_ptr<const TimelineAsset> asset) {
  if (asset != nullptr) {
    const std::string name = asset->name();
    cache().put(name, std::move(asset));
  }
}

}  // namespace engine
