/*
 * Turns JSON descriptions of animation state machines into controllers that are handed out as
 * pointers to const, and keeps them in a cache looked up by name. A load goes through the cache
 * entry, which reads the data file and passes its JSON to the parser; the parser lets a reader
 * fill a new controller member by member. Names in the JSON become indices into the controller's
 * own lists, so those lists may only grow while reading. The first problem found stops the read,
 * and its message travels back through one shared error string.
 */
#include "platform/engine/animation/animator_controller.h"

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
AssetCache<AnimatorController>& cache() {
  return engineService<AssetCache<AnimatorController>>();
}

// Matches the exact lower-case spelling; for any other text it returns false and leaves `out`
// untouched.
bool parseParameterType(const std::string& text, AnimatorParameterType& out) {
  if (text == "float") {
    out = AnimatorParameterType::Float;
  } else if (text == "int") {
    out = AnimatorParameterType::Int;
  } else if (text == "bool") {
    out = AnimatorParameterType::Bool;
  } else if (text == "trigger") {
    out = AnimatorParameterType::Trigger;
  } else {
    return false;
  }
  return true;
}

// Looks the text up in a small table by exact spelling. Whether the mode suits the parameter is a
// separate question, answered by modeFits once the parameter's type is known.
bool parseMode(const std::string& text, AnimatorCondition::Mode& out) {
  using Mode = AnimatorCondition::Mode;
  static const std::pair<const char*, Mode> kModes[] = {
      {"true", Mode::True},           {"false", Mode::False},     {"equals", Mode::Equals},
      {"notEquals", Mode::NotEquals}, {"greater", Mode::Greater}, {"less", Mode::Less},
      {"trigger", Mode::Trigger}};
  for (const auto& [name, mode] : kModes) {
    if (text == name) {
      out = mode;
      return true;
    }
  }
  return false;
}

// Decides which tests a parameter type allows. Equality is for whole numbers only, so "equals" on
// a float parameter is refused, while "greater" and "less" take both number types. Bool and
// trigger parameters each have their own modes and do not share them here.
bool modeFits(AnimatorCondition::Mode mode, AnimatorParameterType type) {
  using Mode = AnimatorCondition::Mode;
  using Type = AnimatorParameterType;
  switch (mode) {
    case Mode::True:
    case Mode::False:
      return type == Type::Bool;
    case Mode::Trigger:
      return type == Type::Trigger;
    case Mode::Equals:
    case Mode::NotEquals:
      return type == Type::Int;
    case Mode::Greater:
    case Mode::Less:
      return type == Type::Int || type == Type::Float;
  }
  return false;
}

}  // namespace

// Fills a controller from its JSON, keeping the path of the member being read for messages.
class AnimatorControllerReader {
 public:
  // Both arguments are held by reference, so the controller and the error string must outlive the
  // reader.
  AnimatorControllerReader(AnimatorController& out, std::string& error)
      : out_(out), error_(error) {}

  // The order is fixed by what refers to what: blend states and conditions look up parameters, and
  // the default state and transitions look up states. Reading a section before the one it refers
  // to would make valid names fail as unknown.
  bool read(const json& data) {
    if (!aj::isObject(data, "", error_)) {
      return false;
    }
    const json* parameters = nullptr;
    const json* states = nullptr;
    const json* transitions = nullptr;
    // All three members are checked to be arrays before any element is read. A pointer that is
    // still null afterwards means the member was absent, which only "states" does not allow.
    if (!aj::optionalArray(data, "parameters", parameters, "", error_) ||
        !aj::optionalArray(data, "states", states, "", error_) ||
        !aj::optionalArray(data, "transitions", transitions, "", error_)) {
      return false;
    }
    if (parameters != nullptr) {
      for (std::size_t i = 0; i < parameters->size(); ++i) {
        if (!readParameter((*parameters)[i], aj::element("parameters", i))) {
          return false;
        }
      }
    }
    // With at least one state guaranteed, the initial default index of 0 is valid even when the
    // JSON names no default state.
    if (states == nullptr || states->empty()) {
      error_ = "states: at least one state is needed";
      return false;
    }
    for (std::size_t i = 0; i < states->size(); ++i) {
      if (!readState((*states)[i], aj::element("states", i))) {
        return false;
      }
    }
    std::string defaultState;
    if (!aj::optionalString(data, "defaultState", defaultState, "", error_)) {
      return false;
    }
    // A missing or empty name keeps index 0, so the first state listed is the default.
    if (!defaultState.empty()) {
      out_.defaultState_ = out_.findState(defaultState);
      if (out_.defaultState_ < 0) {
        error_ = "defaultState: no state named '" + defaultState + "'";
        return false;
      }
    }
    // Every state is in place by now, so a transition may lead to a state that stands later in the
    // list than its source.
    if (transitions != nullptr) {
      for (std::size_t i = 0; i < transitions->size(); ++i) {
        if (!readTransition((*transitions)[i], aj::element("transitions", i))) {
          return false;
        }
      }
    }
    return true;
  }

 private:
  // Returns false in every case, so a caller can record the message and leave with a single return
  // statement.
  bool fail(const std::string& where, std::string_view problem) {
    error_ = where + ": " + std::string(problem);
    return false;
  }

  // Reads one declaration and appends it. Its position in the list is the index that conditions
  // and blend states store, so the order must not change afterwards.
  bool readParameter(const json& p, const std::string& where) {
    AnimatorParameterInfo info;
    std::string type;
    if (!aj::isObject(p, where, error_) ||
        !aj::requiredString(p, "name", info.name, where, error_) ||
        !aj::requiredString(p, "type", type, where, error_)) {
      return false;
    }
    if (!parseParameterType(type, info.type)) {
      return fail(aj::member(where, "type"), "must be float, int, bool or trigger");
    }
    // Duplicates are found by id rather than by text, since the id is what findParameter compares.
    info.id = Animator::parameterId(info.name);
    if (out_.findParameter(info.id) >= 0) {
      return fail(aj::member(where, "name"), "parameter '" + info.name + "' is declared twice");
    }
    // The default must match the declared type; without one, the zero or false of
    // AnimatorParameterInfo stays. A float accepts 3 as well as 3.5, but an int refuses 3.0,
    // because the JSON library stores that as a floating-point number.
    if (auto it = p.find("default"); it != p.end()) {
      const std::string at = aj::member(where, "default");
      switch (info.type) {
        case AnimatorParameterType::Float:
          if (!it->is_number()) {
            return fail(at, "must be a number");
          }
          info.defaultFloat = it->get<float>();
          break;
        case AnimatorParameterType::Int:
          if (!it->is_number_integer()) {
            return fail(at, "must be a whole number");
          }
          info.defaultInt = it->get<int>();
          break;
        // Triggers have no default field of their own and share the bool one.
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
          if (!it->is_boolean()) {
            return fail(at, "must be true or false");
          }
          info.defaultBool = it->get<bool>();
          break;
      }
    }
    out_.parameters_.push_back(std::move(info));
    return true;
  }

  // Gives each distinct path one index, in order of first use, and adds it to the list if it is
  // new. Reading "Arm", "Leg", "Arm" yields 0, 1, 0. Tracks and the activate and deactivate lists
  // all go through here, so the same child written with the same text has the same index
  // everywhere. Paths are compared as plain text.
  int binding(const std::string& path) {
    auto& paths = out_.bindingPaths_;
    auto it = std::find(paths.begin(), paths.end(), path);
    if (it != paths.end()) {
      return static_cast<int>(it - paths.begin());
    }
    paths.push_back(path);
    return static_cast<int>(paths.size() - 1);
  }

  // An absent list is fine and adds nothing. Entries are appended in file order, and a path listed
  // twice gives its index twice.
  bool readPaths(const json& s, std::string_view key, std::vector<int>& out,
                 const std::string& where) {
    const json* list = nullptr;
    if (!aj::optionalArray(s, key, list, where, error_)) {
      return false;
    }
    if (list == nullptr) {
      return true;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (!(*list)[i].is_string()) {
        return fail(aj::element(aj::member(where, key), i), "must be an object path");
      }
      out.push_back(binding((*list)[i].get<std::string>()));
    }
    return true;
  }

  // Reads one animated property of one child. Depending on the property, the keys go into either
  // vectorKeys or rotationKeys, and the other list stays empty.
  bool readTrack(const json& t, const std::string& where, AnimatorTrack& track) {
    using Property = AnimatorTrack::Property;
    std::string path;
    std::string property;
    const json* keys = nullptr;
    if (!aj::isObject(t, where, error_) || !aj::requiredString(t, "path", path, where, error_) ||
        !aj::requiredString(t, "property", property, where, error_) ||
        !aj::optionalArray(t, "keys", keys, where, error_)) {
      return false;
    }
    if (property == "localPosition") {
      track.property = Property::LocalPosition;
    } else if (property == "localScale") {
      track.property = Property::LocalScale;
    } else if (property == "localRotation") {
      track.property = Property::LocalRotation;
    } else {
      return fail(aj::member(where, "property"),
                  "must be localPosition, localScale or localRotation");
    }
    // A track without keys would have no value to sample, so it is refused here and later code can
    // count on at least one key.
    if (keys == nullptr || keys->empty()) {
      return fail(aj::member(where, "keys"), "at least one key is needed");
    }
    double previous = 0;
    for (std::size_t i = 0; i < keys->size(); ++i) {
      const json& k = (*keys)[i];
      const std::string at = aj::element(aj::member(where, "keys"), i);
      double time = 0;
      Ease ease = Ease::Linear;
      Vector3 value;
      if (!aj::isObject(k, at, error_) || !aj::requiredNumber(k, "time", time, at, error_) ||
          !readEase(k, ease, at, error_)) {
        return false;
      }
      auto found = k.find("value");
      if (found == k.end()) {
        return fail(aj::member(at, "value"), "is missing");
      }
      if (!aj::vector3(*found, value, aj::member(at, "value"), error_)) {
        return false;
      }
      // Equal times are allowed, only going back is not: 0, 0.5, 0.5 passes, while 0, 0.5, 0.4
      // fails at the third key. The first key is not compared with anything, so it need not be at
      // 0.
      if (i > 0 && time < previous) {
        return fail(aj::member(at, "time"), "keys must be in time order");
      }
      previous = time;
      // The value is always written as three numbers; for a rotation they are angles, converted
      // once here so that sampling works on quaternions.
      if (track.property == Property::LocalRotation) {
        track.rotationKeys.push_back({time, Quaternion::Euler(value), ease});
      } else {
        track.vectorKeys.push_back({time, value, ease});
      }
    }
    track.binding = binding(path);
    return true;
  }

  // Serves both plain states and the motions of a blend state, since both keep their tracks under
  // the same member name.
  bool readTracks(const json& owner, const std::string& where, std::vector<AnimatorTrack>& out) {
    const json* tracks = nullptr;
    if (!aj::optionalArray(owner, "tracks", tracks, where, error_)) {
      return false;
    }
    if (tracks != nullptr) {
      for (std::size_t i = 0; i < tracks->size(); ++i) {
        AnimatorTrack track;
        if (!readTrack((*tracks)[i], aj::element(aj::member(where, "tracks"), i), track)) {
          return false;
        }
        out.push_back(std::move(track));
      }
    }
    return true;
  }

  // Fills the blend parameter, the motions and the length of `state`. It needs the controller's
  // parameters to be complete, and it leaves the channels to buildChannels.
  bool readBlend(const json& blend, const std::string& where, AnimatorState& state) {
    std::string parameter;
    const json* motions = nullptr;
    if (!aj::isObject(blend, where, error_) ||
        !aj::requiredString(blend, "parameter", parameter, where, error_) ||
        !aj::optionalArray(blend, "motions", motions, where, error_)) {
      return false;
    }
    // The test for a negative index must come first: it keeps -1 from being cast to a huge
    // position in the parameter list.
    state.blendParameter = out_.findParameter(Animator::parameterId(parameter));
    if (state.blendParameter < 0 ||
        out_.parameters_[static_cast<std::size_t>(state.blendParameter)].type !=
            AnimatorParameterType::Float) {
      return fail(aj::member(where, "parameter"), "no float parameter named '" + parameter + "'");
    }
    if (motions == nullptr || motions->size() < 2) {
      return fail(aj::member(where, "motions"), "a blend needs at least two motions");
    }
    for (std::size_t i = 0; i < motions->size(); ++i) {
      const json& m = (*motions)[i];
      const std::string at = aj::element(aj::member(where, "motions"), i);
      AnimatorMotion motion;
      double threshold = 0;
      if (!aj::isObject(m, at, error_) ||
          !aj::requiredNumber(m, "threshold", threshold, at, error_) ||
          !aj::optionalNumber(m, "length", motion.length, at, error_) ||
          !readTracks(m, at, motion.tracks)) {
        return false;
      }
      motion.threshold = static_cast<float>(threshold);
      // Written as a negated comparison so that NaN is refused too, not only zero and negative
      // lengths.
      if (!(motion.length > 0)) {
        return fail(aj::member(at, "length"), "must be more than 0 seconds");
      }
      // Thresholds must rise strictly, so that any two neighbours enclose a range wider than zero.
      // The comparison is made after narrowing to float: 1.0 and 1.00000001 become the same float,
      // and the second is refused.
      if (i > 0 && !(motion.threshold > state.motions.back().threshold)) {
        return fail(aj::member(at, "threshold"), "thresholds must rise from motion to motion");
      }
      state.motions.push_back(std::move(motion));
    }
    state.length = state.motions.front().length;
    return true;
  }

  // One channel per child property that any motion animates.
  static void buildChannels(AnimatorState& state) {
    // Suppose motion 0 has the track Arm position, and motion 1 has Arm rotation followed by Arm
    // position. The position channel becomes {0, 1} and the rotation channel {-1, 0}: each slot
    // belongs to a motion and holds the track's index there, with -1 where the motion leaves that
    // property alone.
    for (std::size_t m = 0; m < state.motions.size(); ++m) {
      const auto& tracks = state.motions[m].tracks;
      for (std::size_t t = 0; t < tracks.size(); ++t) {
        auto channel = std::find_if(state.channels.begin(), state.channels.end(), [&](auto& c) {
          return c.binding == tracks[t].binding && c.property == tracks[t].property;
        });
        if (channel == state.channels.end()) {
          state.channels.push_back(
              {tracks[t].binding, tracks[t].property, std::vector<int>(state.motions.size(), -1)});
          // Adding to the vector may move its elements and invalidate the iterator, so it is taken
          // again from the new end.
          channel = state.channels.end() - 1;
        }
        // If one motion has two tracks for the same child and property, the later one takes the
        // slot.
        channel->trackOfMotion[m] = static_cast<int>(t);
      }
    }
  }

  // Builds the state in a local variable and adds it to the controller only when all of it is
  // valid. Its transitions stay empty here; readTransition fills them in later.
  bool readState(const json& s, const std::string& where) {
    AnimatorState state;
    if (!aj::isObject(s, where, error_) ||
        !aj::requiredString(s, "name", state.name, where, error_) ||
        !aj::optionalNumber(s, "length", state.length, where, error_) ||
        !aj::optionalNumber(s, "speed", state.speed, where, error_) ||
        !aj::optionalBool(s, "loop", state.loop, where, error_) ||
        !readPaths(s, "activate", state.activate, where) ||
        !readPaths(s, "deactivate", state.deactivate, where)) {
      return false;
    }
    // This runs before the blend branch and so also sees blend states, which may not give a
    // length; they pass on the initial value of 1.
    if (!(state.length > 0)) {
      return fail(aj::member(where, "length"), "must be more than 0 seconds");
    }
    // readTransition takes "any" as a source to mean all states, so a state of that name could
    // never be addressed as one.
    if (state.name == "any") {
      return fail(aj::member(where, "name"), "'any' stands for every state in transitions");
    }
    // Unique names keep findState unambiguous, since it returns the first match.
    if (out_.findState(state.name) >= 0) {
      return fail(aj::member(where, "name"), "state '" + state.name + "' is declared twice");
    }
    if (auto blend = s.find("blend"); blend != s.end()) {
      // Accepting these next to "blend" would leave two sources for the same data, so the
      // combination is an error rather than one silently winning. Speed and loop still belong to
      // the state itself.
      if (s.contains("tracks") || s.contains("length")) {
        return fail(where, "a blend state takes its tracks and length from its motions");
      }
      if (!readBlend(*blend, aj::member(where, "blend"), state)) {
        return false;
      }
    } else {
      // A plain state is stored as a single motion with the state's length, so both kinds of state
      // have the same shape and can share the channel building below.
      AnimatorMotion motion;
      motion.length = state.length;
      if (!readTracks(s, where, motion.tracks)) {
        return false;
      }
      state.motions.push_back(std::move(motion));
    }
    // Must come after the last motion is added, because each channel is sized to the number of
    // motions.
    buildChannels(state);
    out_.states_.push_back(std::move(state));
    return true;
  }

  // Resolves the parameter first, then the mode, then the value, since each step depends on the
  // one before: the parameter's type decides which modes fit and how the value is read.
  bool readCondition(const json& c, const std::string& where, AnimatorCondition& condition) {
    std::string parameter;
    std::string mode;
    if (!aj::isObject(c, where, error_) ||
        !aj::requiredString(c, "parameter", parameter, where, error_) ||
        !aj::requiredString(c, "mode", mode, where, error_)) {
      return false;
    }
    condition.parameter = out_.findParameter(Animator::parameterId(parameter));
    if (condition.parameter < 0) {
      return fail(aj::member(where, "parameter"), "no parameter named '" + parameter + "'");
    }
    if (!parseMode(mode, condition.mode)) {
      return fail(aj::member(where, "mode"),
                  "must be true, false, equals, notEquals, greater, less or trigger");
    }
    const AnimatorParameterType type =
        out_.parameters_[static_cast<std::size_t>(condition.parameter)].type;
    if (!modeFits(condition.mode, type)) {
      return fail(aj::member(where, "mode"),
                  "'" + mode + "' does not apply to parameter '" + parameter + "'");
    }
    using Mode = AnimatorCondition::Mode;
    // These modes compare with nothing, so a "value" given beside them is ignored.
    if (condition.mode == Mode::True || condition.mode == Mode::False ||
        condition.mode == Mode::Trigger) {
      return true;
    }
    auto value = c.find("value");
    const std::string at = aj::member(where, "value");
    if (value == c.end()) {
      return fail(at, "is missing");
    }
    // modeFits leaves only int and float parameters at this point. An int is compared through
    // intThreshold and a float through threshold; the field not used stays 0.
    if (type == AnimatorParameterType::Int) {
      if (!value->is_number_integer()) {
        return fail(at, "must be a whole number");
      }
      condition.intThreshold = value->get<int>();
    } else {
      if (!value->is_number()) {
        return fail(at, "must be a number");
      }
      condition.threshold = value->get<float>();
    }
    return true;
  }

  // Checks one transition completely before filing it under its source state or in the any-state
  // list.
  bool readTransition(const json& t, const std::string& where) {
    std::string from;
    std::string to;
    AnimatorTransition transition;
    const json* conditions = nullptr;
    if (!aj::isObject(t, where, error_) || !aj::requiredString(t, "from", from, where, error_) ||
        !aj::requiredString(t, "to", to, where, error_) ||
        !aj::optionalBool(t, "canTransitionToSelf", transition.canTransitionToSelf, where,
                          error_) ||
        !aj::optionalArray(t, "conditions", conditions, where, error_)) {
      return false;
    }
    // Presence alone switches the exit time on, so "exitTime": 0 is different from leaving it out.
    // There is no upper bound: 1.5 means halfway through the second loop of a looping state.
    if (t.contains("exitTime")) {
      transition.hasExitTime = true;
      if (!aj::optionalNumber(t, "exitTime", transition.exitTime, where, error_)) {
        return false;
      }
      if (transition.exitTime < 0) {
        return fail(aj::member(where, "exitTime"), "must not be negative");
      }
    }
    // Both "any" and an unknown name give -1, so the text is checked again to tell them apart.
    // After that check, a negative source can only mean "any".
    const int source = from == "any" ? -1 : out_.findState(from);
    if (from != "any" && source < 0) {
      return fail(aj::member(where, "from"), "no state named '" + from + "'");
    }
    transition.to = out_.findState(to);
    if (transition.to < 0) {
      return fail(aj::member(where, "to"), "no state named '" + to + "'");
    }
    if (conditions != nullptr) {
      for (std::size_t i = 0; i < conditions->size(); ++i) {
        AnimatorCondition condition;
        if (!readCondition((*conditions)[i], aj::element(aj::member(where, "conditions"), i),
                           condition)) {
          return false;
        }
        transition.conditions.push_back(condition);
      }
    }
    // Without either there would be nothing to decide when the transition is taken.
    if (transition.conditions.empty() && !transition.hasExitTime) {
      return fail(where, "a transition needs conditions or an exit time");
    }
    // Each list keeps the order of the file.
    if (source < 0) {
      out_.anyState_.push_back(std::move(transition));
    } else {
      out_.states_[static_cast<std::size_t>(source)].transitions.push_back(std::move(transition));
    }
    return true;
  }

  AnimatorController& out_;
  std::string& error_;
};

// On failure the partly filled controller is dropped, so a caller never receives one with missing
// pieces. On success `error` is left as it was passed in.
std::shared_ptr<const AnimatorController> AnimatorController::parse(std::string name,
                                                                    const json& data,
                                                                    std::string& error) {
  auto controller = std::make_shared<AnimatorController>();
  controller->name_ = std::move(name);
  AnimatorControllerReader reader(*controller, error);
  if (!reader.read(data)) {
    return nullptr;
  }
  return controller;
}

namespace {

// The entry is looked up by name alone; `dataDir` matters only when the function given to the
// cache runs and reads the file.
AssetCache<AnimatorController>::Entry& controllerEntry(std::string_view name,
                                                       const std::filesystem::path& dataDir) {
  return cache().get(name, [&] {
    AssetCache<AnimatorController>::Entry entry;
    json data;
    std::string file;
    if (aj::readDataFile(dataDir, "animators", name, data, file, entry.error)) {
      entry.asset = AnimatorController::parse(std::string(name), data, entry.error);
    }
    // Covers both a file that could not be read and one that could not be parsed. The earlier
    // reason goes at the end, as in: animator controller 'door' (file): states: at least one state
    // is needed.
    if (entry.asset == nullptr) {
      entry.error =
          "animator controller '" + std::string(name) + "' (" + file + "): " + entry.error;
    }
    return entry;
  });
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::load(std::string_view name) {
  return AssetCache<AnimatorController>::logged(controllerEntry(name, aj::currentDataDir()));
}

// `error` is overwritten on every call, whether or not an asset is returned.
std::shared_ptr<const AnimatorController> AnimatorController::load(
    std::string_view name, const std::filesystem::path& dataDir, std::string& error) {
  const auto& entry = controllerEntry(name, dataDir);
  error = entry.error;
  return entry.asset;
}

void AnimatorController::add(std::shared_ptr<const AnimatorController> controller) {
  if (controller != nullptr) {
    // The name is copied first because name() returns a reference into the controller, and the
    // pointer that keeps it alive is moved in the next call. A null controller is ignored.
    const std::string name = controller->name();
    cache().put(name, std::move(controller));
  }
}

// A linear search by exact name. The reader also uses it while states are still being added, and
// then it sees only the earlier ones.
int AnimatorController::findState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Takes a parameter id but returns a position in parameters(), or -1 if no parameter has that id;
// the two numbers are not interchangeable.
int AnimatorController::findParameter(int id) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].id == id) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace engine
