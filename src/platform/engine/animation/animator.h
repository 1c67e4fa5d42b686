#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animation/animator_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"

namespace engine {

class GameObject;

enum class AnimatorUpdateMode : std::uint8_t { Normal, UnscaledTime };

// Animation parameters and, with a controller, a one-layer state machine stepped in the
// Animation stage. Without a controller it only stores the parameters it is given.
//
// Enabling the animator (also re-activating its object) puts the machine back in its default
// state with the controller's default parameter values, unless keepStateOnDisable is set.
// A parameter the controller does not declare is reported once and then kept like a declared
// one; bool and trigger parameters read and write each other, int and float values are
// converted (reported once).
class Animator final : public Component {
 public:
  ENGINE_CLASS(Animator);
  ~Animator() override;

  // The id of a parameter name; the same name always gives the same id. Hot paths keep the id.
  static int parameterId(std::string_view name);
  static const std::string& parameterName(int id);

  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
  void setController(std::shared_ptr<const AnimatorController> controller);

  float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void setUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
  bool keepStateOnDisable() const { return keepStateOnDisable_; }
  void setKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

  void setBool(std::string_view name, bool value) { setBool(parameterId(name), value); }
  void setBool(int id, bool value);
  bool getBool(std::string_view name) const { return getBool(parameterId(name)); }
  bool getBool(int id) const;
  void setInteger(std::string_view name, int value) { setInteger(parameterId(name), value); }
  void setInteger(int id, int value);
  int getInteger(std::string_view name) const { return getInteger(parameterId(name)); }
  int getInteger(int id) const;
  void setFloat(std::string_view name, float value) { setFloat(parameterId(name), value); }
  void setFloat(int id, float value);
  float getFloat(std::string_view name) const { return getFloat(parameterId(name)); }
  float getFloat(int id) const;
  void setTrigger(std::string_view name) { setTrigger(parameterId(name)); }
  void setTrigger(int id);
  void resetTrigger(std::string_view name) { resetTrigger(parameterId(name)); }
  void resetTrigger(int id);
  bool hasParameter(int id) const { return find(id) != nullptr; }

  // The current state; empty name and zero times without a controller.
  const std::string& currentStateName() const;
  bool isInState(std::string_view name) const;
  int currentStateIndex() const { return controller_ != nullptr ? current_ : -1; }
  // Seconds in the current state over its length; keeps counting past 1 (1.5 is halfway
  // through the second loop of a looping state).
  float normalizedTime() const { return controller_ != nullptr ? normalized_ : 0; }
  // Seconds in the current state (a blend state's length follows its parameter).
  float stateTime() const;
  // Switches to a state at once (its entry effects run on the next step).
  void play(std::string_view state, float normalizedTime = 0);

  // Operations for scene events, timeline signals and buttons, which pass one text argument.
  // A malformed argument or an unknown state is reported and changes nothing.
  // "Name" of a trigger parameter.
  void SetTrigger(const std::string& parameter) { setTrigger(parameter); }
  void ResetTrigger(const std::string& parameter) { resetTrigger(parameter); }
  // "Name=true" or "Name=false".
  void SetBool(const std::string& assignment);
  // "Name=3".
  void SetInteger(const std::string& assignment);
  // "Name=0.5".
  void SetFloat(const std::string& assignment);
  // The name of a state, played from its start.
  void Play(const std::string& state) { play(state); }

  void OnEnable() override;
  void OnDisable() override;

  // Steps every enabled animator; called by the animation system once a frame.
  static void stepAll(float deltaTime, float unscaledDeltaTime);

 private:
  struct Parameter {
    int id = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float floatValue = 0;
    int intValue = 0;
    bool boolValue = false;
    bool reported = false;
  };

  Parameter* find(int id) const;
  // The parameter to read or write as `type`, added (and reported when a controller is set) if
  // it is unknown; null for a read of an unknown parameter without a controller.
  Parameter* access(int id, AnimatorParameterType type, bool writing) const;
  void reportMismatch(Parameter& parameter, AnimatorParameterType used) const;
  void resetToDefaults();
  void bind();
  void enter(int state);
  void step(float deltaSeconds);
  int chooseTransition(const AnimatorState& state, float previous, float now) const;
  bool conditionsHold(const AnimatorTransition& transition) const;
  // The two motions to mix and the second one's weight.
  struct Blend {
    std::size_t first = 0;
    std::size_t second = 0;
    float weight = 0;
  };
  Blend blendOf(const AnimatorState& state) const;
  float lengthOf(const AnimatorState& state) const;
  void applyTracks(const AnimatorState& state);
  // The value after '=' of "Name=value", with the name in `name`; false (reported) without one.
  bool splitAssignment(const std::string& assignment, std::string_view operation,
                       std::string_view& name, std::string_view& value) const;

  std::shared_ptr<const AnimatorController> controller_;
  // Controller parameters first, in the controller's order, then any added at run time.
  mutable std::vector<Parameter> parameters_;
  // An animated child's local pose when it was bound.
  struct Pose {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    Vector3 scale = Vector3::one();
  };

  std::vector<Handle<GameObject>> bindings_;
  std::vector<Pose> restPoses_;  // per binding
  int current_ = 0;
  float normalized_ = 0;
  float speed_ = 1;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  bool keepStateOnDisable_ = false;
  // The machine has run since the controller was set (keepStateOnDisable resumes it).
  bool machineStarted_ = false;
  bool bound_ = false;
  bool entering_ = false;
  bool freshState_ = false;
  bool tracksDone_ = false;
  std::int32_t listSlot_ = -1;
};

}  // namespace engine
