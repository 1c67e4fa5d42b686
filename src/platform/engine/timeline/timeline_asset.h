#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component_class.h"
#include "platform/engine/math/vector.h"

namespace engine {

// What an activation track leaves its object as once the timeline stops.
enum class PostPlayback : std::uint8_t { Revert, Active, Inactive, LeaveAsIs };

struct ActivationTrack {
  struct Interval {
    double start = 0;
    double end = 0;
  };
  std::string path;
  std::vector<Interval> intervals;  // active during [start, end)
  PostPlayback postPlayback = PostPlayback::Revert;
};

struct TransformTrack {
  struct Key {
    double time = 0;
    Vector3 position;
    Vector3 rotation;  // local Euler angles in degrees
  };
  std::string path;
  bool animatesPosition = false;
  bool animatesRotation = false;
  std::vector<Key> keys;  // in time order
};

struct TimelineSignal {
  double time = 0;
  std::string path;
  std::string component;  // registered class name
  std::string operation;
  OperationArgument argument;  // Kind::None when the signal passes none
};

// A cutscene read from data/timelines/<name>.json:
//   { "duration": 12.5,
//     "tracks": [
//       {"type": "activation", "object": "Cameras/CutCam", "intervals": [[0, 5.5], [8, 12]],
//        "postPlayback": "revert"|"active"|"inactive"|"leaveAsIs"},
//       {"type": "transform", "object": "/Jeep",
//        "keys": [{"time": 0, "position": [0,0,0], "rotation": [0,90,0]}, ...]},
//       {"type": "signal", "object": "Jeep",
//        "signals": [{"time": 3, "component": "AudioSource", "operation": "Play",
//                     "argument": 1}]} ] }
// Object paths are relative to the player's object ("" is the object itself) or, starting with
// "/", absolute in the scene.
class TimelineAsset {
 public:
  // Cached by name; null (after one log line) when the file is missing or malformed.
  static std::shared_ptr<const TimelineAsset> load(std::string_view name);
  // The same from `dataDir`, with the reason instead of a log line (for scene-file fields).
  static std::shared_ptr<const TimelineAsset> load(std::string_view name,
                                                   const std::filesystem::path& dataDir,
                                                   std::string& error);
  static std::shared_ptr<const TimelineAsset> parse(std::string name, const nlohmann::json& data,
                                                    std::string& error);
  // Puts a timeline made in code into the cache under its name.
  static void add(std::shared_ptr<const TimelineAsset> asset);

  const std::string& name() const { return name_; }
  double duration() const { return duration_; }
  const std::vector<ActivationTrack>& activationTracks() const { return activation_; }
  const std::vector<TransformTrack>& transformTracks() const { return transforms_; }
  // Every signal of every track, in time order (signals at the same time keep file order).
  const std::vector<TimelineSignal>& signals() const { return signals_; }

 private:
  friend class TimelineAssetReader;

  std::string name_;
  double duration_ = 0;
  std::vector<ActivationTrack> activation_;
  std::vector<TransformTrack> transforms_;
  std::vector<TimelineSignal> signals_;
};

}  // namespace engine
