/*
 * Turns timeline JSON into TimelineAsset objects and caches them by name. Both load overloads go
 * through timelineEntry, which on a cache miss reads the data file and hands it to parse; parse
 * runs a TimelineAssetReader over the new asset. The reader sends each track to a function for its
 * type, which checks it completely before storing it. The first problem found ends the read,
 * leaves its message in the shared error string and makes the result null, so callers do not
 * receive a half-read timeline.
 */
#include "platform/engine/timeline/timeline_asset.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/animation/animator.h"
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

  // Reads the duration first, then the tracks in file order. A file without tracks is accepted,
  // and so is a duration of 0.
  bool read(const json& data) {
    const json* tracks = nullptr;
    // The checks stop at the first failure, so its message is not overwritten by a later one.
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
    // Signal tracks append to one shared list, so a track with a signal at 5 followed by one with
    // a signal at 2 leaves it out of order. The player finds its place by binary search and walks
    // forward from there, which needs ascending times.
    std::stable_sort(
        out_.signals_.begin(), out_.signals_.end(),
        [](const TimelineSignal& a, const TimelineSignal& b) { return a.time < b.time; });
    return true;
  }

 private:
  // Returns false so that a caller can record the problem and give up in one return statement.
  bool fail(const std::string& where, std::string_view problem) {
    error_ = where + ": " + std::string(problem);
    return false;
  }

  bool readTrack(const json& t, const std::string& where) {
    std::string type;
    if (!aj::isObject(t, where, error_) || !aj::requiredString(t, "type", type, where, error_)) {
      return false;
    }
    // This type is handled before the object path is read because it names a material and has no
    // object.
    if (type == "materialColor") {
      return readMaterialColor(t, where);
    }
    std::string path;
    if (!aj::requiredString(t, "object", path, where, error_)) {
      return false;
    }
    if (type == "activation") {
      return readActivation(t, where, std::move(path));
    }
    if (type == "transform") {
      return readTransform(t, where, std::move(path));
    }
    // The path is passed by reference here, as each signal of the track takes its own copy.
    if (type == "signal") {
      return readSignals(t, where, path);
    }
    if (type == "animatorState") {
      return readAnimatorStates(t, where, std::move(path));
    }
    if (type == "animatorParameter") {
      return readAnimatorParameter(t, where, std::move(path));
    }
    if (type == "audio") {
      return readAudio(t, where, std::move(path));
    }
    if (type == "field") {
      return readField(t, where, std::move(path));
    }
    return fail(aj::member(where, "type"),
                "must be activation, transform, signal, animatorState, animatorParameter, "
                "materialColor, audio or field");
  }

  // Returns true so that it can follow readTimed after &&. A track is therefore moved into the
  // asset only when all its entries were accepted.
  template <class Track>
  static bool keep(std::vector<Track>& tracks, Track& track) {
    tracks.push_back(std::move(track));
    return true;
  }

  // Calls `read(key, where)` for every element of the track's `member` list after checking that
  // it is an object with a time not before the previous one; `read` fills in the time too.
  template <class Read>
  bool readTimed(const json& t, const std::string& where, std::string_view member, Read&& read) {
    const json* list = nullptr;
    if (!aj::optionalArray(t, member, list, where, error_)) {
      return false;
    }
    // A missing list and an empty one are both refused, so the tracks read through here hold at
    // least one entry when the player samples them.
    if (list == nullptr || list->empty()) {
      return fail(aj::member(where, member), "at least one entry is needed");
    }
    double previous = 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& k = (*list)[i];
      const std::string at = aj::element(aj::member(where, member), i);
      double time = 0;
      if (!aj::isObject(k, at, error_) || !aj::requiredNumber(k, "time", time, at, error_)) {
        return false;
      }
      if (time < 0) {
        return fail(aj::member(at, "time"), "must not be negative");
      }
      // Equal times pass: 1, 1, 2 is accepted, while 1, 0.5 fails at the second entry. Playback
      // searches these lists by time and relies on the order.
      if (i > 0 && time < previous) {
        return fail(aj::member(at, "time"), "entries must be in time order");
      }
      previous = time;
      if (!read(k, at, time)) {
        return false;
      }
    }
    return true;
  }

  // Intervals may be missing or empty, which keeps the object inactive while the timeline plays.
  // They may also overlap or come in any order, since the player tests them one by one.
  bool readActivation(const json& t, const std::string& where, std::string path) {
    ActivationTrack track;
    track.path = std::move(path);
    const json* intervals = nullptr;
    // This stands when the file gives no postPlayback, and goes through the same comparison as a
    // written value.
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
        // The order of the tests matters: the array and its size are checked before indexing, and
        // the number types before the values are read. An interval such as [2, 2] is accepted,
        // although with an exclusive end it covers no time unless it lies at the timeline's end.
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

  // The first key decides whether the track drives position, rotation or both, and later keys must
  // match it. If the first key has only a position, a second one with a rotation is refused. Both
  // lists, when used, therefore have one entry per key.
  bool readTransform(const json& t, const std::string& where, std::string path) {
    TransformTrack track;
    track.path = std::move(path);
    bool animatesPosition = false;
    bool animatesRotation = false;
    return readTimed(
               t, where, "keys",
               [&](const json& k, const std::string& at, double time) {
                 const bool hasPosition = k.contains("position");
                 const bool hasRotation = k.contains("rotation");
                 // Both lists are empty only at the first key, because each accepted key adds to
                 // at least one of them.
                 if (track.positions.empty() && track.rotations.empty()) {
                   animatesPosition = hasPosition;
                   animatesRotation = hasRotation;
                   if (!hasPosition && !hasRotation) {
                     return fail(at, "a key needs a position or a rotation");
                   }
                 } else if (hasPosition != animatesPosition || hasRotation != animatesRotation) {
                   return fail(at, "every key of a track must give the same values as the first");
                 }
                 Ease ease = Ease::Linear;
                 if (!readEase(k, ease, at, error_)) {
                   return false;
                 }
                 if (hasPosition) {
                   Keyframe<Vector3> key{time, {}, ease};
                   if (!aj::vector3(k["position"], key.value, aj::member(at, "position"), error_)) {
                     return false;
                   }
                   track.positions.push_back(key);
                 }
                 if (hasRotation) {
                   Vector3 euler;
                   if (!aj::vector3(k["rotation"], euler, aj::member(at, "rotation"), error_)) {
                     return false;
                   }
                   // The angles are converted once while loading, so playback interpolates
                   // quaternions and does no conversion per frame.
                   track.rotations.push_back({time, Quaternion::Euler(euler), ease});
                 }
                 return true;
               }) &&
           keep(out_.transforms_, track);
  }

  // Only the presence of the state name is checked here. Whether the animator has such a state is
  // found out when the player binds the track, because the controller belongs to the scene object.
  bool readAnimatorStates(const json& t, const std::string& where, std::string path) {
    AnimatorStateTrack track;
    track.path = std::move(path);
    return readTimed(t, where, "clips",
                     [&](const json& c, const std::string& at, double time) {
                       AnimatorStateTrack::Clip clip;
                       clip.time = time;
                       if (!aj::requiredString(c, "state", clip.state, at, error_)) {
                         return false;
                       }
                       track.clips.push_back(std::move(clip));
                       return true;
                     }) &&
           keep(out_.animatorStates_, track);
  }

  // Checks a key's value against the parameter type and stores it as a float, whatever the type.
  // For a trigger `out` is left untouched, since only the key's time counts.
  bool readParameterValue(const json& k, const std::string& at, AnimatorParameterType type,
                          float& out) {
    auto value = k.find("value");
    if (type == AnimatorParameterType::Trigger) {
      if (value != k.end()) {
        return fail(aj::member(at, "value"), "a trigger key takes no value");
      }
      return true;
    }
    if (value == k.end()) {
      return fail(aj::member(at, "value"), "is missing");
    }
    switch (type) {
      case AnimatorParameterType::Float:
        if (!value->is_number()) {
          return fail(aj::member(at, "value"), "must be a number");
        }
        out = value->get<float>();
        return true;
      case AnimatorParameterType::Int:
        // A value written as 2.0 is refused here, because the JSON library parses it as a
        // floating-point number and not as an integer.
        if (!value->is_number_integer()) {
          return fail(aj::member(at, "value"), "must be a whole number");
        }
        // A float holds whole numbers exactly up to 16777216 in size; the player casts the value
        // back to int when it applies the key.
        out = static_cast<float>(value->get<int>());
        return true;
      case AnimatorParameterType::Bool:
        if (!value->is_boolean()) {
          return fail(aj::member(at, "value"), "must be true or false");
        }
        out = value->get<bool>() ? 1.0f : 0.0f;
        return true;
      // Triggers have already returned above; the case is listed so that the switch names each
      // parameter type.
      case AnimatorParameterType::Trigger:
        break;
    }
    return true;
  }

  bool readAnimatorParameter(const json& t, const std::string& where, std::string path) {
    AnimatorParameterTrack track;
    track.path = std::move(path);
    std::string type;
    if (!aj::requiredString(t, "parameter", track.parameter, where, error_) ||
        !aj::requiredString(t, "parameterType", type, where, error_)) {
      return false;
    }
    static const std::pair<const char*, AnimatorParameterType> kTypes[] = {
        {"float", AnimatorParameterType::Float},
        {"int", AnimatorParameterType::Int},
        {"bool", AnimatorParameterType::Bool},
        {"trigger", AnimatorParameterType::Trigger}};
    // Searches by the text in the file. The end of the table means an unknown type, so it must be
    // tested before `found` is dereferenced.
    const auto* found = std::find_if(std::begin(kTypes), std::end(kTypes),
                                     [&](const auto& entry) { return type == entry.first; });
    if (found == std::end(kTypes)) {
      return fail(aj::member(where, "parameterType"), "must be float, int, bool or trigger");
    }
    track.type = found->second;
    // The id is worked out once here, and playback then sets the parameter by id without handling
    // its name.
    track.parameterId = Animator::parameterId(track.parameter);
    return readTimed(t, where, "keys",
                     [&](const json& k, const std::string& at, double time) {
                       Keyframe<float> key;
                       key.time = time;
                       // The ease is read for each type of key, so a bad one is an error even on
                       // int, bool and trigger keys, where playback does not use it.
                       if (!readParameterValue(k, at, track.type, key.value) ||
                           !readEase(k, key.ease, at, error_)) {
                         return false;
                       }
                       track.keys.push_back(key);
                       return true;
                     }) &&
           keep(out_.animatorParameters_, track);
  }

  // The track stores just the material's name. The player loads the material when it binds, so a
  // wrong name gives a warning then and does not make this file fail.
  bool readMaterialColor(const json& t, const std::string& where) {
    MaterialColorTrack track;
    if (!aj::requiredString(t, "material", track.material, where, error_)) {
      return false;
    }
    return readTimed(t, where, "keys",
                     [&](const json& k, const std::string& at, double time) {
                       Keyframe<Color> key;
                       key.time = time;
                       auto color = k.find("color");
                       if (color == k.end()) {
                         return fail(aj::member(at, "color"), "is missing");
                       }
                       if (!aj::color(*color, key.value, aj::member(at, "color"), error_) ||
                           !readEase(k, key.ease, at, error_)) {
                         return false;
                       }
                       track.keys.push_back(key);
                       return true;
                     }) &&
           keep(out_.materialColors_, track);
  }

  bool readAudio(const json& t, const std::string& where, std::string path) {
    AudioTrack track;
    track.path = std::move(path);
    return readTimed(t, where, "clips",
                     [&](const json& c, const std::string& at, double time) {
                       AudioTrack::Clip clip;
                       clip.time = time;
                       if (!aj::requiredString(c, "clip", clip.clip, at, error_) ||
                           !aj::optionalNumber(c, "volume", clip.volume, at, error_)) {
                         return false;
                       }
                       // Written as a negated range test so that NaN, for which both comparisons
                       // are false, would be refused as well. The limits 0 and 1 themselves are
                       // accepted.
                       if (!(clip.volume >= 0 && clip.volume <= 1)) {
                         return fail(aj::member(at, "volume"), "must be from 0 to 1");
                       }
                       track.clips.push_back(std::move(clip));
                       return true;
                     }) &&
           keep(out_.audio_, track);
  }

  // Neither the component class nor the field is looked up here; the player does that in
  // bindFields, where a failure disables one track and leaves the rest of the timeline playing.
  bool readField(const json& t, const std::string& where, std::string path) {
    FieldTrack track;
    track.path = std::move(path);
    if (!aj::requiredString(t, "component", track.component, where, error_) ||
        !aj::requiredString(t, "field", track.field, where, error_)) {
      return false;
    }
    return readTimed(t, where, "keys",
                     [&](const json& k, const std::string& at, double time) {
                       auto value = k.find("value");
                       if (value == k.end()) {
                         return fail(aj::member(at, "value"), "is missing");
                       }
                       // The value stays as JSON because its proper type depends on the field,
                       // which is not known yet. It is converted each time the player writes the
                       // key, so a value of the wrong kind shows up during playback.
                       track.keys.push_back({time, *value});
                       return true;
                     }) &&
           keep(out_.fields_, track);
  }

  // Chooses the argument's kind from the JSON type. Without an argument `out` is left as it was
  // constructed; null, arrays and objects are refused.
  bool readArgument(const json& s, const std::string& where, OperationArgument& out) {
    auto it = s.find("argument");
    if (it == s.end()) {
      return true;
    }
    if (it->is_boolean()) {
      out.kind = OperationArgument::Kind::Bool;
      out.boolValue = it->get<bool>();
    } else if (it->is_number_integer()) {
      // Integers must be tested before numbers in general, because is_number accepts them too. So
      // 3 becomes an Int and 3.5 a Float.
      out.kind = OperationArgument::Kind::Int;
      out.intValue = it->get<int>();
      // The float copy lets the player pass a whole number to an operation that takes a float by
      // changing just the kind: 3 arrives as 3.0.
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

  // Unlike the keyed tracks, a signal track may have no entries and may list them in any order,
  // since read sorts the merged list afterwards. The track itself is not stored; its path goes
  // into each signal.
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

// Builds the asset without touching the cache or the log. On failure the partly filled asset is
// released and `error` says why; on success it is handed out as const, so players can share it.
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

// The one place where both load overloads meet. The cache is asked by name alone, and `dataDir` is
// used just inside the function that makes a new entry.
AssetCache<TimelineAsset>::Entry& timelineEntry(std::string_view name,
                                                const std::filesystem::path& dataDir) {
  return cache().get(name, [&] {
    AssetCache<TimelineAsset>::Entry entry;
    json data;
    std::string file;
    if (aj::readDataFile(dataDir, "timelines", name, data, file, entry.error)) {
      entry.asset = TimelineAsset::parse(std::string(name), data, entry.error);
    }
    // Covers an unreadable file as well as a failed parse, since both leave the asset null. A
    // message such as "duration: must not be negative" gets the timeline's name and file in front
    // of it.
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
  // The entry's error is assigned on success too, so old text in the caller's string does not
  // survive the call.
  const auto& entry = timelineEntry(name, dataDir);
  error = entry.error;
  return entry.asset;
}

void TimelineAsset::add(std::shared_ptr<const TimelineAsset> asset) {
  if (asset != nullptr) {
    // The name is copied first because name() refers into the asset, whose pointer is given away
    // in the same call that takes the key.
    const std::string name = asset->name();
    cache().put(name, std::move(asset));
  }
}

}  // namespace engine
