/*
 * Plays a controller's state machine on a game object and its children. Setters store parameter
 * values, and each step enters a pending state, advances its normalised time, takes at most one
 * transition and writes the sampled poses to the bound transforms. Conditions, tracks and entry
 * effects refer to parameters and objects by index, so parameters_ and bindings_ must keep the
 * controller's order. Enabled animators sit in one shared list that stepAll walks. Activating or
 * deactivating objects can call back into the animator, so state is checked again after such
 * calls.
 */
#include "platform/engine/animation/animator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "platform/engine/animation/animation_fields.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/log.h"
#include "platform/engine/math/mathf.h"

namespace engine {
namespace {

// The is_transparent tag, together with std::equal_to<>, lets the map be searched with a
// string_view without building a std::string for each lookup.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
  }
};

// Two views of one table shared by all animators: ids maps a name to its position in names.
// Entries are added to both and not removed, so an id keeps its meaning while the program runs.
struct ParameterNames {
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
  std::vector<std::string> names;
};

// Created on first use, so code running during static initialisation can already ask for ids.
ParameterNames& parameterNames() {
  static ParameterNames instance;
  return instance;
}

PhaseList& enabledAnimators() {
  static PhaseList list;
  return list;
}

const char* typeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "";
}

// Both types keep their value in boolValue, so using one as the other needs no conversion and no
// warning.
bool isBoolLike(AnimatorParameterType type) {
  return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
}

// A looping state's exit point recurs every loop; otherwise it is reached once and stays reached.
bool exitReached(const AnimatorTransition& t, bool loop, float previous, float now, bool fresh) {
  if (!t.hasExitTime) {
    return true;
  }
  // With an exit time of 1 or more, even a looping state uses the plain comparison below: 2.5 is
  // reached after two and a half loops and stays reached.
  if (loop && t.exitTime < 1) {
    // Finds the latest exit point at or before now. With exit time 0.75 and a step from 1.7 to
    // 1.8, floor(1.05) + 0.75 = 1.75, which lies after 1.7, so it was crossed in this step. Before
    // the first pass, at 0.5, the result is -0.25 and is rejected. The fresh case admits an exit
    // point exactly at the entry time, such as 0, which the strict comparison would miss.
    const float crossing = std::floor(now - t.exitTime) + t.exitTime;
    return crossing >= 0 && crossing <= now &&
           (crossing > previous || (fresh && crossing >= previous));
  }
  return now >= t.exitTime;
}

}  // namespace

Animator::~Animator() {
  // stepAll must not reach a destroyed animator, so the slot is given up here as well as in
  // OnDisable.
  enabledAnimators().remove(listSlot_);
}

int Animator::parameterId(std::string_view name) {
  ParameterNames& table = parameterNames();
  if (auto it = table.ids.find(name); it != table.ids.end()) {
    return it->second;
  }
  // The id is the index the name is about to get: 0 for the first name, 1 for the second. It has
  // to be read before the name is appended.
  const int id = static_cast<int>(table.names.size());
  table.names.emplace_back(name);
  table.ids.emplace(std::string(name), id);
  return id;
}

// An unknown id gives a static empty string. A reference to a known name holds only until
// parameterId adds another, since the vector may then move its strings.
const std::string& Animator::parameterName(int id) {
  static const std::string unknown;
  const auto& names = parameterNames().names;
  return id >= 0 && static_cast<std::size_t>(id) < names.size()
             ? names[static_cast<std::size_t>(id)]
             : unknown;
}

// The new controller's parameters come first, in its own order, because conditions and
// resetToDefaults index them by position. Values already set under the same id and type are
// carried over, and parameters the controller doesn't know are appended after them.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  std::vector<Parameter> previous = std::move(parameters_);
  parameters_.clear();
  controller_ = std::move(controller);
  if (controller_ != nullptr) {
    for (const AnimatorParameterInfo& info : controller_->parameters()) {
      parameters_.push_back(Parameter{info.id, info.type, info.defaultFloat, info.defaultInt,
                                      info.defaultBool, false});
    }
  }
  for (const Parameter& old : previous) {
    if (Parameter* kept = find(old.id)) {
      if (kept->type == old.type) {
        *kept = old;
      }
    } else {
      parameters_.push_back(old);
    }
  }
  // The default state is only marked as pending here; its entry effects run in the next step.
  current_ = controller_ != nullptr ? controller_->defaultState() : 0;
  normalized_ = 0;
  entering_ = controller_ != nullptr;
  tracksDone_ = false;
  bound_ = false;
  bindings_.clear();
  restPoses_.clear();
  // When the controller is assigned while the object is inactive, this stays false, and OnEnable
  // then resets the parameters to their defaults and binds.
  machineStarted_ = controller_ != nullptr && isActiveAndEnabled();
  if (machineStarted_) {
    bind();
  }
}

// Returns a writable pointer from a const method, since reads can also add parameters or mark them
// as reported. The pointer is good only until parameters_ grows or is replaced.
Animator::Parameter* Animator::find(int id) const {
  for (Parameter& p : parameters_) {
    if (p.id == id) {
      return &p;
    }
  }
  return nullptr;
}

// Shared lookup behind the getters and setters. A write always gets a parameter, which is why
// setters use the result unchecked. A read gets null only when the parameter is unknown and no
// controller is set.
Animator::Parameter* Animator::access(int id, AnimatorParameterType type, bool writing) const {
  if (Parameter* p = find(id)) {
    if (p->type != type && !(isBoolLike(p->type) && isBoolLike(type))) {
      reportMismatch(*p, type);
    }
    return p;
  }
  if (!writing && controller_ == nullptr) {
    return nullptr;
  }
  // The new parameter is found by later calls, so this warning appears once per name rather than
  // on every access.
  if (controller_ != nullptr) {
    Log::warning("Animator " + gameObject().path() + ": controller '" + controller_->name() +
                 "' has no parameter '" + parameterName(id) + "'; it is kept as a new " +
                 typeName(type) + " parameter");
  }
  parameters_.push_back(Parameter{id, type, 0, 0, false, false});
  return &parameters_.back();
}

void Animator::reportMismatch(Parameter& parameter, AnimatorParameterType used) const {
  // Limits the warning to one per parameter; a script that sets the value every frame would
  // otherwise flood the log.
  if (parameter.reported) {
    return;
  }
  parameter.reported = true;
  Log::warning("Animator " + gameObject().path() + ": parameter '" + parameterName(parameter.id) +
               "' is a " + typeName(parameter.type) + " but is used as a " + typeName(used) +
               "; the value is converted");
}

void Animator::setBool(int id, bool value) {
  Parameter* p = access(id, AnimatorParameterType::Bool, true);
  // All three forms are written, so a condition or getter of another type finds a usable value:
  // true is also stored as 1 and 1.0.
  p->boolValue = value;
  p->intValue = value ? 1 : 0;
  p->floatValue = value ? 1.0f : 0.0f;
}

bool Animator::getBool(int id) const {
  const Parameter* p = access(id, AnimatorParameterType::Bool, false);
  if (p == nullptr) {
    return false;
  }
  switch (p->type) {
    case AnimatorParameterType::Float:
      return p->floatValue != 0;
    case AnimatorParameterType::Int:
      return p->intValue != 0;
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger:
      return p->boolValue;
  }
  return false;
}

void Animator::setInteger(int id, int value) {
  Parameter* p = access(id, AnimatorParameterType::Int, true);
  p->intValue = value;
  p->floatValue = static_cast<float>(value);
  p->boolValue = value != 0;
}

int Animator::getInteger(int id) const {
  const Parameter* p = access(id, AnimatorParameterType::Int, false);
  if (p == nullptr) {
    return 0;
  }
  return p->type == AnimatorParameterType::Float ? static_cast<int>(p->floatValue) : p->intValue;
}

void Animator::setFloat(int id, float value) {
  Parameter* p = access(id, AnimatorParameterType::Float, true);
  p->floatValue = value;
  // The conversion drops the fraction, while the bool is taken from the original float: 0.5 is
  // stored as 0 for integers but true for bools.
  p->intValue = static_cast<int>(value);
  p->boolValue = value != 0;
}

float Animator::getFloat(int id) const {
  const Parameter* p = access(id, AnimatorParameterType::Float, false);
  if (p == nullptr) {
    return 0;
  }
  return p->type == AnimatorParameterType::Int ? static_cast<float>(p->intValue) : p->floatValue;
}

// The trigger stays raised across steps until a transition that tests it is taken, or until
// resetTrigger or a reset to defaults changes it.
void Animator::setTrigger(int id) {
  access(id, AnimatorParameterType::Trigger, true)->boolValue = true;
}

void Animator::resetTrigger(int id) {
  access(id, AnimatorParameterType::Trigger, true)->boolValue = false;
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  return controller_ != nullptr ? controller_->states()[static_cast<std::size_t>(current_)].name
                                : none;
}

bool Animator::isInState(std::string_view name) const {
  return controller_ != nullptr && currentStateName() == name;
}

float Animator::stateTime() const {
  if (controller_ == nullptr) {
    return 0;
  }
  // Normalised time is not wrapped for looping states, so this counts the loops already played:
  // 2.5 loops of a 2 second state give 5 seconds.
  return normalized_ * lengthOf(controller_->states()[static_cast<std::size_t>(current_)]);
}

void Animator::play(std::string_view state, float normalizedTime) {
  if (controller_ == nullptr) {
    Log::warning("Animator " + gameObject().path() + ": cannot play state '" + std::string(state) +
                 "' without a controller");
    return;
  }
  const int index = controller_->findState(state);
  if (index < 0) {
    Log::warning("Animator " + gameObject().path() + ": controller '" + controller_->name() +
                 "' has no state '" + std::string(state) + "'");
    return;
  }
  // Nothing is entered yet; the next step runs the entry effects. Since entering_ is set even when
  // the state is already current, playing it again restarts it.
  current_ = index;
  normalized_ = normalizedTime;
  entering_ = true;
  tracksDone_ = false;
}

// Needs a controller, and relies on its parameters filling the first slots in the same order.
// Extra parameters appended behind them keep their values.
void Animator::resetToDefaults() {
  const auto& infos = controller_->parameters();
  for (std::size_t i = 0; i < infos.size(); ++i) {
    parameters_[i].floatValue = infos[i].defaultFloat;
    parameters_[i].intValue = infos[i].defaultInt;
    parameters_[i].boolValue = infos[i].defaultBool;
  }
  current_ = controller_->defaultState();
  normalized_ = 0;
  entering_ = true;
  tracksDone_ = false;
}

void Animator::bind() {
  bound_ = true;
  bindings_.clear();
  restPoses_.clear();
  // Entry i of bindings_ and restPoses_ belongs to path i. A path that isn't found still gets an
  // empty entry, because leaving it out would shift every later index used by channels and entry
  // effects. An empty path means the animator's own object.
  for (const std::string& path : controller_->bindingPaths()) {
    GameObject* target = &gameObject();
    if (!path.empty()) {
      Transform* found = transform().find(path);
      target = found != nullptr ? &found->gameObject() : nullptr;
      if (target == nullptr) {
        Log::warning("Animator " + gameObject().path() + ": controller '" + controller_->name() +
                     "' animates '" + path + "', which is not a child of this object");
      }
    }
    bindings_.emplace_back(target);
    restPoses_.push_back(target != nullptr ? Pose{target->transform().localPosition(),
                                                  target->transform().localRotation(),
                                                  target->transform().localScale()}
                                           : Pose{});
  }
}

void Animator::OnEnable() {
  enabledAnimators().add(this, listSlot_);
  if (controller_ == nullptr) {
    return;
  }
  // A restart happens unless keepStateOnDisable_ is set and the machine has run before; in that
  // case the state, time and parameters continue where they stopped.
  if (!keepStateOnDisable_ || !machineStarted_) {
    resetToDefaults();
  }
  machineStarted_ = true;
  // Binding again on each enable would record already animated transforms as the rest pose.
  if (!bound_) {
    bind();
  }
}

void Animator::OnDisable() {
  enabledAnimators().remove(listSlot_);
}

void Animator::stepAll(float deltaTime, float unscaledDeltaTime) {
  enabledAnimators().forEach([&](Component& c) {
    // The cast is valid because only animators add themselves to this list.
    auto& animator = static_cast<Animator&>(c);
    animator.step(animator.updateMode_ == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime
                                                                           : deltaTime);
  });
}

void Animator::enter(int state) {
  current_ = state;
  // Cleared before the effects run, so that a play() made from one of their callbacks can set it
  // again for the next step.
  entering_ = false;
  freshState_ = true;
  tracksDone_ = false;
  const AnimatorState& s = controller_->states()[static_cast<std::size_t>(state)];
  // Entry effects may run lifecycle callbacks that change this animator; stop if they did.
  const auto* controller = controller_.get();
  for (int b : s.activate) {
    if (GameObject* target = bindings_[static_cast<std::size_t>(b)].get()) {
      target->setActive(true);
      if (controller_.get() != controller || current_ != state) {
        return;
      }
    }
  }
  for (int b : s.deactivate) {
    if (GameObject* target = bindings_[static_cast<std::size_t>(b)].get()) {
      target->setActive(false);
      if (controller_.get() != controller || current_ != state) {
        return;
      }
    }
  }
}

void Animator::step(float deltaSeconds) {
  if (controller_ == nullptr) {
    return;
  }
  // A state requested by play() or by a reset is entered here, at the time it was given rather
  // than at 0.
  if (entering_) {
    const float entryTime = normalized_;
    enter(current_);
    normalized_ = entryTime;
    // An entry effect may have removed the controller, and everything below reads from it.
    if (controller_ == nullptr) {
      return;
    }
  }
  const auto& states = controller_->states();
  const AnimatorState& state = states[static_cast<std::size_t>(current_)];
  const float previous = normalized_;
  // Converts seconds into a share of the state's length: 0.5 seconds at animator speed 1 and state
  // speed 2, over a length of 4 seconds, adds 0.25.
  normalized_ += deltaSeconds * speed_ * state.speed / lengthOf(state);
  const int next = chooseTransition(state, previous, normalized_);
  // Freshness covers only the first transition check after entry. It must be cleared before
  // enter(next), which sets it again for the new state.
  freshState_ = false;
  if (next >= 0) {
    // Reset before entering, so a play() from an entry effect keeps its own start time. Time left
    // over beyond the exit point is not passed on to the new state.
    normalized_ = 0;
    enter(next);
    if (controller_ == nullptr) {
      return;
    }
  }
  // The state is looked up again because current_ may have changed, so the new state's pose is
  // written in the same step as the transition.
  applyTracks(controller_->states()[static_cast<std::size_t>(current_)]);
}

bool Animator::conditionsHold(const AnimatorTransition& transition) const {
  using Mode = AnimatorCondition::Mode;
  // All conditions must hold, and an empty list holds at once. The parameter number here is a
  // position in parameters_, not an id from parameterId.
  for (const AnimatorCondition& c : transition.conditions) {
    const Parameter& p = parameters_[static_cast<std::size_t>(c.parameter)];
    const bool isInt = p.type == AnimatorParameterType::Int;
    bool holds = false;
    switch (c.mode) {
      case Mode::True:
      case Mode::Trigger:
        holds = p.boolValue;
        break;
      case Mode::False:
        holds = !p.boolValue;
        break;
      case Mode::Equals:
        holds = p.intValue == c.intThreshold;
        break;
      case Mode::NotEquals:
        holds = p.intValue != c.intThreshold;
        break;
      case Mode::Greater:
        // Integers are compared as integers, which avoids the rounding of large values as floats.
        // Both Greater and Less are strict, so a value equal to the threshold passes neither.
        holds = isInt ? p.intValue > c.intThreshold : p.floatValue > c.threshold;
        break;
      case Mode::Less:
        holds = isInt ? p.intValue < c.intThreshold : p.floatValue < c.threshold;
        break;
    }
    if (!holds) {
      return false;
    }
  }
  return true;
}

int Animator::chooseTransition(const AnimatorState& state, float previous, float now) const {
  auto take = [&](const AnimatorTransition& t) {
    if (!exitReached(t, state.loop, previous, now, freshState_) || !conditionsHold(t)) {
      return false;
    }
    // Triggers are lowered only after the exit time and all conditions have passed, so a
    // transition that is refused leaves them raised for another.
    for (const AnimatorCondition& c : t.conditions) {
      if (c.mode == AnimatorCondition::Mode::Trigger) {
        parameters_[static_cast<std::size_t>(c.parameter)].boolValue = false;
      }
    }
    return true;
  };
  // Any-state transitions are tried before the state's own, and within each list the first that
  // passes wins. A result of -1 means the state stays.
  for (const AnimatorTransition& t : controller_->anyStateTransitions()) {
    // Without the self check, an any-state transition whose bool stays true would restart its own
    // target on every step.
    if ((t.to != current_ || t.canTransitionToSelf) && take(t)) {
      return t.to;
    }
  }
  for (const AnimatorTransition& t : state.transitions) {
    if (take(t)) {
      return t.to;
    }
  }
  return -1;
}

// Picks the two neighbouring motions around the blend value and the weight of the second. With
// thresholds 0, 1 and 3, a value of 2 gives motions 1 and 2 at weight 0.5. The thresholds must be
// in ascending order.
Animator::Blend Animator::blendOf(const AnimatorState& state) const {
  const auto& motions = state.motions;
  if (state.blendParameter < 0) {
    return {};
  }
  const float value = parameters_[static_cast<std::size_t>(state.blendParameter)].floatValue;
  // Written as a negation so that NaN also ends here; it would fail every later comparison and
  // land on the last motion.
  if (!(value > motions.front().threshold)) {
    return {};
  }
  for (std::size_t i = 1; i < motions.size(); ++i) {
    if (value < motions[i].threshold) {
      const float low = motions[i - 1].threshold;
      // The divisor is above zero: the value is at least low and strictly below the next
      // threshold, so equal thresholds are never chosen as a pair.
      return {i - 1, i, (value - low) / (motions[i].threshold - low)};
    }
  }
  return {motions.size() - 1, motions.size() - 1, 0};
}

float Animator::lengthOf(const AnimatorState& state) const {
  if (state.blendParameter < 0) {
    return state.length;
  }
  const Blend blend = blendOf(state);
  // The length follows the blend: motions of 1 and 2 seconds at weight 0.25 last 1.25 seconds, so
  // changing the parameter also changes how fast normalised time runs.
  return Mathf::LerpUnclamped(state.motions[blend.first].length, state.motions[blend.second].length,
                              blend.weight);
}

namespace {

// All of `text` as a finite number.
template <class Number>
bool parseNumber(std::string_view text, Number& out) {
  const char* end = text.data() + text.size();
  const std::from_chars_result result = std::from_chars(text.data(), end, out);
  // The end check refuses trailing text such as "3x", and the finite check refuses "inf" and
  // "nan", which from_chars accepts for floats. Empty or out-of-range text fails through the error
  // code.
  return result.ec == std::errc() && result.ptr == end && std::isfinite(static_cast<double>(out));
}

Vector3 sampleVector(const AnimatorTrack* track, float time, Vector3 rest) {
  return track != nullptr ? sampleKeyframes(track->vectorKeys, time) : rest;
}

Quaternion sampleRotation(const AnimatorTrack* track, float time, Quaternion rest) {
  return track != nullptr ? sampleKeyframes(track->rotationKeys, time) : rest;
}

}  // namespace

void Animator::applyTracks(const AnimatorState& state) {
  // Once a plain, non-looping state has written its final pose, later steps leave the transforms
  // alone until a state is entered or played again.
  if (state.channels.empty() || tracksDone_) {
    return;
  }
  // Motions share the normalised time, each at its own length.
  const float phase = state.loop ? Mathf::Repeat(normalized_, 1) : std::min(normalized_, 1.0f);
  const Blend blend = blendOf(state);
  const AnimatorMotion& first = state.motions[blend.first];
  const AnimatorMotion& second = state.motions[blend.second];
  // At phase 0.5, motions of 1 and 2 seconds are sampled at 0.5 and 1.0 seconds, which keeps their
  // cycles aligned while they blend.
  const float firstTime = phase * first.length;
  const float secondTime = phase * second.length;
  for (const AnimatorChannel& channel : state.channels) {
    GameObject* target = bindings_[static_cast<std::size_t>(channel.binding)].get();
    // Covers both a path that was not found when binding and an object destroyed since.
    if (target == nullptr) {
      continue;
    }
    const int a = channel.trackOfMotion[blend.first];
    const int b = channel.trackOfMotion[blend.second];
    // When neither motion drives this channel, the transform is left as it is instead of being
    // pulled to the rest pose.
    if (a < 0 && b < 0) {
      continue;
    }
    // A motion without this channel holds it at the object's pose from before the animator ran.
    const AnimatorTrack* trackA = a >= 0 ? &first.tracks[static_cast<std::size_t>(a)] : nullptr;
    const AnimatorTrack* trackB = b >= 0 ? &second.tracks[static_cast<std::size_t>(b)] : nullptr;
    const Pose& rest = restPoses_[static_cast<std::size_t>(channel.binding)];
    Transform& t = target->transform();
    switch (channel.property) {
      case AnimatorTrack::Property::LocalRotation:
        t.setLocalRotation(Quaternion::Slerp(sampleRotation(trackA, firstTime, rest.rotation),
                                             sampleRotation(trackB, secondTime, rest.rotation),
                                             blend.weight));
        break;
      case AnimatorTrack::Property::LocalPosition:
        t.setLocalPosition(Vector3::LerpUnclamped(sampleVector(trackA, firstTime, rest.position),
                                                  sampleVector(trackB, secondTime, rest.position),
                                                  blend.weight));
        break;
      case AnimatorTrack::Property::LocalScale:
        t.setLocalScale(Vector3::LerpUnclamped(sampleVector(trackA, firstTime, rest.scale),
                                               sampleVector(trackB, secondTime, rest.scale),
                                               blend.weight));
        break;
    }
  }
  // A blend keeps following its parameter after the end; a plain state's pose is final.
  tracksDone_ = !state.loop && state.blendParameter < 0 && normalized_ >= 1;
}

bool Animator::splitAssignment(const std::string& assignment, std::string_view operation,
                               std::string_view& name, std::string_view& value) const {
  // Splits at the last equals sign, so a parameter name may contain one: "a=b=1" gives the name
  // "a=b" and the value "1". An empty name or value is refused.
  const std::size_t equals = assignment.rfind('=');
  if (equals == std::string::npos || equals == 0 || equals + 1 == assignment.size()) {
    Log::warning("Animator " + gameObject().path() + ": " + std::string(operation) +
                 " takes \"Parameter=value\", not \"" + assignment + "\"");
    return false;
  }
  // Both views point into the caller's string and are valid only as long as it is.
  name = std::string_view(assignment).substr(0, equals);
  value = std::string_view(assignment).substr(equals + 1);
  return true;
}

void Animator::SetBool(const std::string& assignment) {
  std::string_view name;
  std::string_view value;
  if (!splitAssignment(assignment, "SetBool", name, value)) {
    return;
  }
  // Only these exact lower-case words are accepted; "True" or "1" is logged and the parameter
  // keeps its value.
  if (value != "true" && value != "false") {
    Log::warning("Animator " + gameObject().path() + ": SetBool takes \"" + std::string(name) +
                 "=true\" or \"" + std::string(name) + "=false\", not \"" + assignment + "\"");
    return;
  }
  setBool(name, value == "true");
}

void Animator::SetInteger(const std::string& assignment) {
  std::string_view name;
  std::string_view value;
  if (!splitAssignment(assignment, "SetInteger", name, value)) {
    return;
  }
  int number = 0;
  // A fraction such as "2.5" is refused rather than cut to 2, because parsing an int stops at the
  // point and leaves text unread.
  if (!parseNumber(value, number)) {
    Log::warning("Animator " + gameObject().path() + ": SetInteger needs a whole number, not \"" +
                 assignment + "\"");
    return;
  }
  setInteger(name, number);
}

void Animator::SetFloat(const std::string& assignment) {
  std::string_view name;
  std::string_view value;
  if (!splitAssignment(assignment, "SetFloat", name, value)) {
    return;
  }
  float number = 0;
  if (!parseNumber(value, number)) {
    Log::warning("Animator " + gameObject().path() + ": SetFloat needs a number, not \"" +
                 assignment + "\"");
    return;
  }
  setFloat(name, number);
}

// The operations take one string each, so the name and value travel together as "Parameter=value"
// and are split above.
ENGINE_DESCRIBE(Animator) {
  c.property(ENGINE_MEMBER(controller), &Animator::setController)
      .property(ENGINE_MEMBER(speed), &Animator::setSpeed)
      .property(ENGINE_MEMBER(updateMode), &Animator::setUpdateMode)
      .property(ENGINE_MEMBER(keepStateOnDisable), &Animator::setKeepStateOnDisable)
      .operation(ENGINE_MEMBER(SetTrigger))
      .operation(ENGINE_MEMBER(ResetTrigger))
      .operation(ENGINE_MEMBER(SetBool))
      .operation(ENGINE_MEMBER(SetInteger))
      .operation(ENGINE_MEMBER(SetFloat))
      .operation(ENGINE_MEMBER(Play));
}

}  // namespace engine
