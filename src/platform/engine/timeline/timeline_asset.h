#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animation/animator_controller.h"
#include "platform/engine/animation/keyframes.h"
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

// Local position and rotation keys. Rotations are written as Euler degrees and sampled by slerp.
struct TransformTrack {
  std::string path;
  std::vector<Keyframe<Vector3>> positions;     // empty when the track leaves position alone
  std::vector<Keyframe<Quaternion>> rotations;  // empty when the track leaves rotation alone
};

// States an Animator plays: each clip plays its state when playback reaches the clip's time, or
// when playback jumps into the clip (then at the state time that far into the clip).
struct AnimatorStateTrack {
  struct Clip {
    double time = 0;
    std::string state;
  };
  std::string path;
  std::vector<Clip> clips;  // in time order
};

// One Animator parameter over time. Float keys are eased from one to the next; int and bool keys
// hold until the next key and are written when playback passes into them; a trigger is set
// once at each key's time, and a jump skips the triggers before the new time.
struct AnimatorParameterTrack {
  std::string path;
  std::string parameter;
  int parameterId = 0;  // Animator::parameterId(parameter)
  AnimatorParameterType type = AnimatorParameterType::Float;
  std::vector<Keyframe<float>> keys;  // bools as 0 and 1
};

// A shared material's colour, alpha included (the screen fade).
struct MaterialColorTrack {
  std::string material;  // name under data/materials
  std::vector<Keyframe<Color>> keys;
};

// Clips an AudioSource plays: each from its start when playback reaches its time, or from the
// point playback jumps to within it. Stopping the timeline stops a clip it started.
struct AudioTrack {
  struct Clip {
    double time = 0;
    std::string clip;  // name under data/sounds
    float volume = 1;
  };
  std::string path;
  std::vector<Clip> clips;  // in time order
};

// A registered field of a component, set to each key's value (in the scene-file form) when
// playback passes into that key.
struct FieldTrack {
  struct Key {
    double time = 0;
    nlohmann::json value;
  };
  std::string path;
  std::string component;  // registered class name
  std::string field;
  std::vector<Key> keys;  // in time order
};

struct TimelineSignal {
  double time = 0;
  std::string path;
  std::string component;  // registered class name
  std::string operation;
  OperationArgument argument;  // Kind::None when the signal passes none
};

// A cutscene read from data/timelines/<name>.json; docs/timelines-and-animators.md gives the
// format of every track. Object paths are relative to the player's object ("" is the object
// itself) or, starting with "/", absolute in the scene.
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
  const std::vector<AnimatorStateTrack>& animatorStateTracks() const { return animatorStates_; }
  const std::vector<AnimatorParameterTrack>& animatorParameterTracks() const {
    return animatorParameters_;
  }
  const std::vector<MaterialColorTrack>& materialColorTracks() const { return materialColors_; }
  const std::vector<AudioTrack>& audioTracks() const { return audio_; }
  const std::vector<FieldTrack>& fieldTracks() const { return fields_; }
  // Every signal of every track, in time order (signals at the same time keep file order).
  const std::vector<TimelineSignal>& signals() const { return signals_; }

 private:
  friend class TimelineAssetReader;

  std::string name_;
  double duration_ = 0;
  std::vector<ActivationTrack> activation_;
  std::vector<TransformTrack> transforms_;
  std::vector<AnimatorStateTrack> animatorStates_;
  std::vector<AnimatorParameterTrack> animatorParameters_;
  std::vector<MaterialColorTrack> materialColors_;
  std::vector<AudioTrack> audio_;
  std::vector<FieldTrack> fields_;
  std::vector<TimelineSignal> signals_;
};

}  // namespace engine
