/*
 * Answers script lines about the running game by finding an object by path, then a component by
 * class name, then a registered field or operation, and reports each result as an Outcome. Field
 * values travel as JSON: a field's writer fills a json value, which is then compared or printed.
 * Sounds and opened addresses are tracked by marks, lastStart_ and openedChecked_, that separate
 * what earlier looks have counted from what is new. Each check moves its mark, so the order of
 * checks in a script matters.
 */
#include "app/script_object_queries.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/script.h"
#include "app/script_arguments.h"
#include "app/script_commands.h"
#include "app/script_describe.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/kits/app_services.h"
#include "platform/kits/url_opener.h"

namespace app {
namespace {

using engine::Component;
using engine::GameObject;
using nlohmann::json;

// A value as a dump shows it: floats at float precision, texts quoted.
std::string describeValue(const json& value) {
  switch (value.type()) {
    case json::value_t::number_float:
      // JSON holds the float as a double, where 0.1f reads 0.10000000149; narrowing it back drops
      // those extra digits before formatting.
      return number(static_cast<float>(value.get<double>()));
    case json::value_t::string:
      return quoteArgument(value.get_ref<const std::string&>());
    case json::value_t::array: {
      std::string text = "[";
      for (std::size_t i = 0; i < value.size(); ++i) {
        text += (i > 0 ? ", " : "") + describeValue(value[i]);
      }
      return text + "]";
    }
    case json::value_t::object: {
      std::string text = "{";
      bool first = true;
      for (const auto& item : value.items()) {
        text += (first ? "" : ", ") + item.key() + ": " + describeValue(item.value());
        first = false;
      }
      return text + "}";
    }
    // Integers, booleans and null land here and print as plain JSON.
    default:
      return value.dump();
  }
}

// Numbers match within float rounding (fields hold floats; angles come back through rotations).
bool sameValue(const json& expected, const json& actual) {
  if (expected.is_number() && actual.is_number()) {
    const double e = expected.get<double>();
    const double a = actual.get<double>();
    // The tolerance is absolute up to 1 and relative to the expected value above it: 0.5 accepts a
    // difference of 0.0001, while 1000 accepts 0.1.
    return std::abs(e - a) <= 1e-4 * std::max(1.0, std::abs(e));
  }
  // Arrays are compared element by element so that the tolerance reaches their numbers: [1, 2]
  // matches [1.00001, 2], but never [1, 2, 0].
  if (expected.is_array() && actual.is_array()) {
    if (expected.size() != actual.size()) {
      return false;
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (!sameValue(expected[i], actual[i])) {
        return false;
      }
    }
    return true;
  }
  // Objects, texts, booleans and values of unlike types need exact equality; the tolerance does
  // not reach numbers inside an object.
  return expected == actual;
}

// Values a component has beyond its registered fields, read like fields.
std::optional<json> extraValue(const Component& component, const std::string& name) {
  if (const auto* audio = dynamic_cast<const engine::AudioSource*>(&component)) {
    if (name == "playing") {
      return json(audio->isPlaying());
    }
    if (name == "time") {
      return json(audio->time());
    }
  }
  return std::nullopt;
}

// Must stay in step with extraValue: dump dereferences the value of each name listed here without
// testing it, so a name that extraValue does not answer would break the dump.
std::vector<std::string> extraNames(const Component& component) {
  if (dynamic_cast<const engine::AudioSource*>(&component) != nullptr) {
    return {"playing", "time"};
  }
  return {};
}

// Lists what expectField can read on this component, for its failure message: first the registered
// fields, then the extras.
std::string fieldNames(const engine::ComponentClass& componentClass, const Component& component) {
  std::string names;
  for (const engine::FieldInfo& field : componentClass.fields()) {
    // `write` is what turns a field into JSON, so a field without one cannot be read and is left
    // out.
    if (field.write) {
      names += (names.empty() ? "" : ", ") + field.name;
    }
  }
  for (const std::string& extra : extraNames(component)) {
    names += (names.empty() ? "" : ", ") + extra;
  }
  return names.empty() ? "none" : names;
}

// Feeds the failure message of call when the wanted operation does not exist.
std::string operationNames(const engine::ComponentClass& componentClass) {
  std::string names;
  for (const engine::Operation& operation : componentClass.operations()) {
    names += (names.empty() ? "" : ", ") + operation.name;
  }
  return names.empty() ? "none" : names;
}

// "Class.Name" split at its dot; false when either side is empty.
bool splitMember(const std::string& member, std::string& className, std::string& name) {
  // The first dot splits, so "A.B.C" gives "A" and "B.C".
  const std::size_t dot = member.find('.');
  // Refuses ".Name" and "Class." as well as a word without a dot; the output strings are then left
  // untouched.
  if (dot == std::string::npos || dot == 0 || dot + 1 == member.size()) {
    return false;
  }
  className = member.substr(0, dot);
  name = member.substr(dot + 1);
  return true;
}

// The phrases are worded to fit between "expected" and "for" in the messages of call.
const char* kindName(engine::OperationArgument::Kind kind) {
  switch (kind) {
    case engine::OperationArgument::Kind::None:
      return "no argument";
    case engine::OperationArgument::Kind::Int:
      return "an integer";
    case engine::OperationArgument::Kind::Float:
      return "a number";
    case engine::OperationArgument::Kind::Bool:
      return "true or false";
    case engine::OperationArgument::Kind::String:
      return "a text";
  }
  return "";
}

// The script word as the operation's argument; false when it does not fit.
bool readArgument(engine::OperationArgument::Kind kind, const std::string& word,
                  engine::OperationArgument& out) {
  out.kind = kind;
  switch (kind) {
    case engine::OperationArgument::Kind::None:
      // call deals with operations without a parameter before it gets here, so no word can fit
      // this kind.
      return false;
    case engine::OperationArgument::Kind::Int: {
      std::int64_t value = 0;
      // Parsing into 64 bits first lets the range test refuse 2147483648 instead of wrapping it to
      // a negative int.
      if (!parseInteger(word, value) || value < INT32_MIN || value > INT32_MAX) {
        return false;
      }
      out.intValue = static_cast<int>(value);
      return true;
    }
    case engine::OperationArgument::Kind::Float:
      return parseFloat(word, out.floatValue);
    case engine::OperationArgument::Kind::Bool:
      // Only these two spellings count; "True" or "1" is refused rather than taken as false.
      if (word != "true" && word != "false") {
        return false;
      }
      out.boolValue = word == "true";
      return true;
    case engine::OperationArgument::Kind::String:
      out.stringValue = word;
      return true;
  }
  return false;
}

}  // namespace

// Sets the starting marks. noteSounds raises lastStart_ past the voices already playing, and
// clearing the names afterwards keeps that mark while forgetting the sounds. The address count is
// taken likewise, so a first expectOpened looks only at addresses added later to the same opener.
ObjectQueries::ObjectQueries(GameHost& host, std::ostream& out) : host_(host), out_(out) {
  noteSounds();
  startedSounds_.clear();
  if (const engine::UrlOpener* opener = engine::AppServices::opener()) {
    checkedOpener_ = opener;
    openedChecked_ = opener->opened().size();
  }
}

// On failure returns null with the reason in `outcome`; on success `outcome` is left as it was.
// Callers hand that outcome straight back.
GameObject* ObjectQueries::findObject(const std::string& path, Outcome& outcome) {
  GameObject* object = host_.scenes().findByPath(path);
  if (object == nullptr) {
    outcome = Outcome::fail("expected an object at " + path + ", found none" +
                            missingHint(host_.scenes(), path));
  }
  return object;
}

// Fails through `outcome` like findObject, telling a missing object from a missing component. A
// component it returns always has a component class, which is why call and expectField dereference
// componentClass() without a test.
Component* ObjectQueries::findComponent(const std::string& path, const std::string& wanted,
                                        Outcome& outcome) {
  GameObject* object = findObject(path, outcome);
  if (object == nullptr) {
    return nullptr;
  }
  for (const auto& component : object->components()) {
    // Components marked destroyed can still be in the list, and those without a registered class
    // have no name to match, so both are passed over.
    if (!component->isDestroyed() && component->componentClass() != nullptr &&
        component->componentClass()->name() == wanted) {
      return component.get();
    }
  }
  outcome =
      Outcome::fail("expected a " + wanted + " on " + path + ", found " + componentNames(*object));
  return nullptr;
}

Outcome ObjectQueries::call(const std::string& path, const std::string& member,
                            const std::optional<std::string>& argument) {
  std::string wanted;
  std::string name;
  splitMember(member, wanted, name);
  Outcome outcome;
  Component* component = findComponent(path, wanted, outcome);
  if (component == nullptr) {
    return outcome;
  }
  const engine::ComponentClass& componentClass = *component->componentClass();
  const engine::Operation* operation = componentClass.findOperation(name);
  if (operation == nullptr) {
    return Outcome::fail("expected an operation " + name + " of " + wanted + ", found only " +
                         operationNames(componentClass));
  }
  engine::OperationArgument value;
  // The argument must agree with the parameter in both directions: a surplus one fails just as a
  // missing one does. `value` stays at its default for an operation that takes none.
  if (operation->parameter == engine::OperationArgument::Kind::None) {
    if (argument) {
      return Outcome::fail("expected no argument for " + member + ", found " +
                           quoteArgument(*argument));
    }
  } else if (!argument) {
    return Outcome::fail("expected " + std::string(kindName(operation->parameter)) + " for " +
                         member + ", found no argument");
  } else if (!readArgument(operation->parameter, *argument, value)) {
    return Outcome::fail("expected " + std::string(kindName(operation->parameter)) + " for " +
                         member + ", found " + quoteArgument(*argument));
  }
  // The operation runs here, within the script line. Passing means that the call was made; its
  // effect has to be checked by a later line.
  operation->call(*component, value);
  return Outcome::pass();
}

Outcome ObjectQueries::expectField(const std::string& path, const std::string& member,
                                   const std::string& value) {
  std::string wanted;
  std::string name;
  splitMember(member, wanted, name);
  Outcome outcome;
  Component* component = findComponent(path, wanted, outcome);
  if (component == nullptr) {
    return outcome;
  }
  const engine::ComponentClass& componentClass = *component->componentClass();
  json actual;
  // A registered field wins over an extra of the same name; one that cannot be written as JSON
  // falls through to the extras and then to the failure.
  if (const engine::FieldInfo* field = componentClass.findField(name); field && field->write) {
    field->write(*component, actual);
  } else if (std::optional<json> extra = extraValue(*component, name)) {
    actual = std::move(*extra);
  } else {
    return Outcome::fail("expected a readable field " + name + " of " + wanted + ", found only " +
                         fieldNames(componentClass, *component));
  }
  // A text field matches the words as written; anything else is read as JSON.
  bool same = false;
  // The type of the actual value decides how the script's word is read, so a text field holding 5
  // matches the word 5 without JSON quotes.
  if (actual.is_string()) {
    same = actual.get_ref<const std::string&>() == value;
  } else {
    // With exceptions turned off, malformed JSON such as "[1, 2" yields a discarded value, which
    // fails the comparison instead of throwing out of the script run.
    const json expected = json::parse(value, nullptr, false);
    same = !expected.is_discarded() && sameValue(expected, actual);
  }
  if (!same) {
    return Outcome::fail("expected " + member + " of " + path + " to be " + value + ", found " +
                         describeValue(actual));
  }
  return Outcome::pass();
}

// Prints depth first: one line for the object, an indented line per live component, then the same
// for each child. Children are told apart by their full path, not by indentation.
void ObjectQueries::dump(const GameObject& object) {
  const engine::Transform& transform = object.transform();
  out_ << object.path() << "  " << activity(object) << "  position "
       << point(transform.localPosition()) << "  rotation " << point(transform.localEulerAngles())
       << "  scale " << point(transform.localScale()) << '\n';
  for (const auto& component : object.components()) {
    if (component->isDestroyed()) {
      continue;
    }
    out_ << "  " << className(*component) << (component->enabled() ? "" : " (disabled)");
    std::string values;
    // A component without a registered class still gets its line, with its name, whether it is
    // disabled, and its extras.
    if (const engine::ComponentClass* componentClass = component->componentClass()) {
      for (const engine::FieldInfo& field : componentClass->fields()) {
        if (field.write) {
          json value;
          field.write(*component, value);
          values += (values.empty() ? "" : ", ") + field.name + " " + describeValue(value);
        }
      }
    }
    for (const std::string& extra : extraNames(*component)) {
      values += (values.empty() ? "" : ", ") + extra + " " +
                describeValue(*extraValue(*component, extra));
    }
    out_ << (values.empty() ? "" : ": ") << values << '\n';
  }
  for (const auto& child : object.children()) {
    dump(*child);
  }
}

Outcome ObjectQueries::dumpObject(const std::string& path) {
  Outcome outcome;
  const GameObject* object = findObject(path, outcome);
  if (object == nullptr) {
    return outcome;
  }
  dump(*object);
  // One flush after the whole tree puts the dump out before the next script line runs.
  out_.flush();
  return Outcome::pass();
}

// Appends the clip names of voices whose start number lies above lastStart_, then raises the mark
// to the highest one noted. Calling it repeatedly is harmless, as a voice still playing is not
// noted twice.
void ObjectQueries::noteSounds() {
  // The new mark is gathered apart from lastStart_ because voices need not come in start order:
  // with the mark at 4, raising it to 7 at once would lose a voice numbered 5 visited afterwards.
  std::uint64_t latest = lastStart_;
  engine::AudioSource::forEachPlaying([&](const engine::AudioSource& source) {
    for (const engine::AudioVoice& voice : source.voices()) {
      if (voice.start > lastStart_ && voice.clip != nullptr) {
        startedSounds_.push_back(voice.clip->name());
        latest = std::max(latest, voice.start);
      }
    }
  });
  lastStart_ = latest;
}

Outcome ObjectQueries::expectSound(const std::string& clip, bool started) {
  // Takes a fresh look so that a sound started after the last frame's look counts too.
  noteSounds();
  const auto times =
      static_cast<std::size_t>(std::count(startedSounds_.begin(), startedSounds_.end(), clip));
  std::string seen;
  for (const std::string& name : startedSounds_) {
    seen += (seen.empty() ? "" : ", ") + name;
  }
  // The whole list is dropped, whichever clip was asked for and whether or not the check passes.
  // If A and B started together, a check for A uses up B as well, and a following check for B
  // finds nothing.
  startedSounds_.clear();
  if (started && times == 0) {
    return Outcome::fail("expected the sound " + quoteArgument(clip) +
                         " to start since the last sound check, found " +
                         (seen.empty() ? "no sound started" : "only " + seen));
  }
  if (!started && times > 0) {
    return Outcome::fail("expected no start of the sound " + quoteArgument(clip) +
                         " since the last sound check, found it started " +
                         (times == 1 ? std::string("once") : std::to_string(times) + " times"));
  }
  return Outcome::pass();
}

Outcome ObjectQueries::expectOpened(const std::string& address) {
  const engine::UrlOpener* opener = engine::AppServices::opener();
  if (opener == nullptr) {
    return Outcome::fail("expected " + quoteArgument(address) +
                         " to be opened, found no address opener installed");
  }
  const std::vector<std::string>& opened = opener->opened();
  // Another opener has a list of its own, so the count from the former one means nothing and
  // reading starts at 0. The stored pointer is only compared, never dereferenced.
  if (checkedOpener_ != opener) {
    checkedOpener_ = opener;
    openedChecked_ = 0;
  }
  // Keeps the start inside the list if it has become shorter than the mark; otherwise the iterator
  // below would lie past its end.
  const std::size_t from = std::min(openedChecked_, opened.size());
  // The mark moves before the search, so a failed check uses up the new addresses too. With 3
  // counted and 5 in the list, this check searches entries 3 and 4, and the next one starts at 5.
  openedChecked_ = opened.size();
  if (std::find(opened.begin() + static_cast<std::ptrdiff_t>(from), opened.end(), address) !=
      opened.end()) {
    return Outcome::pass();
  }
  std::string seen;
  for (std::size_t i = from; i < opened.size(); ++i) {
    seen += (seen.empty() ? "" : ", ") + quoteArgument(opened[i]);
  }
  return Outcome::fail("expected " + quoteArgument(address) +
                       " to be opened since the last check, found " +
                       (seen.empty() ? "no address opened" : "only " + seen));
}

}  // namespace app
