#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animation/keyframes.h"
#include "platform/engine/math/vector.h"

namespace engine {

enum class AnimatorParameterType : std::uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameterInfo {
  std::string name;
  int id = 0;  // Animator::parameterId(name)
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  enum class Mode : std::uint8_t { True, False, Equals, NotEquals, Greater, Less, Trigger };
  int parameter = 0;  // index into AnimatorController::parameters()
  Mode mode = Mode::True;
  float threshold = 0;
  int intThreshold = 0;
};

struct AnimatorTransition {
  int to = 0;
  bool hasExitTime = false;
  float exitTime = 0;  // normalised time of the source state
  // Only for "any state" transitions: whether the target may be entered again while current.
  bool canTransitionToSelf = false;
  std::vector<AnimatorCondition> conditions;
};

// A child's local position, scale or rotation over a motion's time; keys are in seconds of
// motion time. Rotation keys are written as Euler degrees and sampled by slerp.
struct AnimatorTrack {
  enum class Property : std::uint8_t { LocalPosition, LocalScale, LocalRotation };
  int binding = 0;  // index into AnimatorController::bindingPaths()
  Property property = Property::LocalPosition;
  std::vector<Keyframe<Vector3>> vectorKeys;       // position or scale
  std::vector<Keyframe<Quaternion>> rotationKeys;  // rotation
};

// One clip of tracks. A plain state has one; a blend state one per threshold.
struct AnimatorMotion {
  float threshold = 0;  // the blend parameter's value at which only this motion plays
  float length = 1;     // seconds
  std::vector<AnimatorTrack> tracks;
};

// What one child property takes from each motion: the index of its track there, or -1.
struct AnimatorChannel {
  int binding = 0;
  AnimatorTrack::Property property = AnimatorTrack::Property::LocalPosition;
  std::vector<int> trackOfMotion;
};

struct AnimatorState {
  std::string name;
  float length = 1;  // seconds; a blend state's first motion's length
  float speed = 1;
  bool loop = false;
  // Objects switched when the state is entered (indices into bindingPaths()).
  std::vector<int> activate;
  std::vector<int> deactivate;
  // A 1-D blend state mixes the two motions whose thresholds enclose this float parameter
  // (index into AnimatorController::parameters()); -1 for a plain state with one motion.
  int blendParameter = -1;
  std::vector<AnimatorMotion> motions;  // thresholds ascending
  std::vector<AnimatorChannel> channels;
  std::vector<AnimatorTransition> transitions;
};

// A state machine read from data/animators/<name>.json; docs/timelines-and-animators.md gives the
// format. Paths are relative to the animator's object; "" is the object itself.
class AnimatorController {
 public:
  // Cached by name; null (after one log line) when the file is missing or malformed.
  static std::shared_ptr<const AnimatorController> load(std::string_view name);
  // The same from `dataDir`, with the reason instead of a log line (for scene-file fields).
  static std::shared_ptr<const AnimatorController> load(std::string_view name,
                                                        const std::filesystem::path& dataDir,
                                                        std::string& error);
  // Builds a controller from JSON; null with `error` set when it is malformed.
  static std::shared_ptr<const AnimatorController> parse(std::string name,
                                                         const nlohmann::json& data,
                                                         std::string& error);
  // Puts a controller made in code into the cache under its name.
  static void add(std::shared_ptr<const AnimatorController> controller);

  const std::string& name() const { return name_; }
  const std::vector<AnimatorParameterInfo>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyState_; }
  const std::vector<std::string>& bindingPaths() const { return bindingPaths_; }
  int defaultState() const { return defaultState_; }
  // -1 when there is no state of that name.
  int findState(std::string_view name) const;
  int findParameter(int id) const;

 private:
  std::string name_;
  std::vector<AnimatorParameterInfo> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> anyState_;
  std::vector<std::string> bindingPaths_;
  int defaultState_ = 0;

  friend class AnimatorControllerReader;
};

}  // namespace engine
