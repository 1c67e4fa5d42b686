#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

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

// A child's local position or scale over a state's time; keys are in seconds of state time.
struct AnimatorTrack {
  enum class Property : std::uint8_t { LocalPosition, LocalScale };
  struct Key {
    float time = 0;
    Vector3 value;
  };
  int binding = 0;  // index into AnimatorController::bindingPaths()
  Property property = Property::LocalPosition;
  std::vector<Key> keys;

  Vector3 sample(float time) const;
};

struct AnimatorState {
  std::string name;
  float length = 1;  // seconds
  float speed = 1;
  bool loop = false;
  // Objects switched when the state is entered (indices into bindingPaths()).
  std::vector<int> activate;
  std::vector<int> deactivate;
  std::vector<AnimatorTrack> tracks;
  std::vector<AnimatorTransition> transitions;
};

// A state machine read from data/animators/<name>.json:
//   { "parameters": [ {"name": "set", "type": "bool"|"int"|"float"|"trigger", "default": v} ],
//     "defaultState": "Open",                       (the first state when absent)
//     "states": [ { "name": "Open", "length": 0.5, "speed": 1, "loop": false,
//                   "activate": ["Body"], "deactivate": ["Hint"],
//                   "tracks": [ {"path": "Body", "property": "localScale"|"localPosition",
//                                "keys": [ {"time": 0, "value": [0,0,0]}, ... ]} ] } ],
//     "transitions": [ { "from": "Open" | "any", "to": "Close", "exitTime": 1.0,
//                        "canTransitionToSelf": false,
//                        "conditions": [ {"parameter": "set", "mode": "true"|"false"|
//                                         "equals"|"notEquals"|"greater"|"less"|"trigger",
//                                         "value": 3} ] } ] }
// Paths are relative to the animator's object; "" is the object itself.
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
