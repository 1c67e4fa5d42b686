/*
 * Reads settings from a JSON object over defaults the caller has already put in its variables.
 * readSettingsFile() yields the root object or nothing, and a SettingsReader then takes one field
 * per call. A missing field leaves its target as it was; a wrong one does too, with a warning
 * naming the file, the field and the value kept. Lookups go through find(), which notes the name
 * asked for, so reportUnknown() belongs after the last read.
 */
#include "platform/engine/settings_file.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/paths.h"

namespace engine {
namespace {

using nlohmann::json;

// Default stream formatting keeps six significant digits, so a float 0.1 widened to double prints
// as 0.1 and not 0.10000000149.
std::string numberText(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// For 0 and 1 this gives "a number from 0 to 1", or "a number above 0 up to 1" with
// `aboveMinimum`. An infinite maximum is left out: "a number, 0 or more".
std::string rangeText(double minimum, double maximum, bool aboveMinimum) {
  const bool bounded = std::isfinite(maximum);
  if (aboveMinimum) {
    return "a number above " + numberText(minimum) +
           (bounded ? " up to " + numberText(maximum) : std::string());
  }
  return bounded ? "a number from " + numberText(minimum) + " to " + numberText(maximum)
                 : "a number, " + numberText(minimum) + " or more";
}

}  // namespace

// An unreadable file, bad JSON and a root that is not an object all end the same way: one warning
// and no value, so the caller goes on with its defaults.
std::optional<json> readSettingsFile(const std::filesystem::path& file, std::string_view what) {
  const std::string fallback = "; using the default " + std::string(what) + " settings";
  const TextReadResult read = readTextFile(file);
  if (!read.ok()) {
    Log::warning(read.error + fallback);
    return std::nullopt;
  }
  json root;
  try {
    root = json::parse(read.contents);
  } catch (const json::exception& error) {
    // Not only syntax: a number too large for a double (1e400) is an out_of_range error.
    Log::warning(file.string() + ": " + error.what() + fallback);
    return std::nullopt;
  }
  if (!root.is_object()) {
    Log::warning(file.string() + ": expected a JSON object" + fallback);
    return std::nullopt;
  }
  return root;
}

// Keeps a pointer to `object`, not a copy, so the JSON must outlive this reader and the sections
// taken from it.
SettingsReader::SettingsReader(const json& object, std::string file, std::string prefix)
    : object_(&object), file_(std::move(file)), prefix_(std::move(prefix)) {}

void SettingsReader::text(const char* name, std::string& target) {
  const json* value = find(name);
  if (value == nullptr) {
    return;
  }
  if (!value->is_string()) {
    reject(name, "a string", "\"" + target + "\"");
    return;
  }
  target = value->get<std::string>();
}

// Unlike text(), refuses "" and keeps the current value.
void SettingsReader::nonEmptyText(const char* name, std::string& target) {
  const json* value = find(name);
  if (value == nullptr) {
    return;
  }
  // The type test must come first, since get_ref throws on a value that is not a string.
  if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
    reject(name, "a non-empty string", "\"" + target + "\"");
    return;
  }
  target = value->get<std::string>();
}

// Only JSON booleans count: 1 and "true" are rejected.
void SettingsReader::flag(const char* name, bool& target) {
  const json* value = find(name);
  if (value == nullptr) {
    return;
  }
  if (!value->is_boolean()) {
    reject(name, "true or false", target ? "true" : "false");
    return;
  }
  target = value->get<bool>();
}

// Passes its own wording, so the warning mentions seconds instead of the plain range.
void SettingsReader::seconds(const char* name, float& target) {
  double value = target;
  if (readNumber(name, value, 0.0, kNoLimit, false, "a number of seconds, 0 or more")) {
    target = static_cast<float>(value);
  }
}

void SettingsReader::number(const char* name, float& target, double minimum, double maximum) {
  rangedNumber(name, target, minimum, maximum, false);
}

void SettingsReader::number(const char* name, double& target, double minimum, double maximum) {
  rangedNumber(name, target, minimum, maximum, false);
}

void SettingsReader::numberAbove(const char* name, float& target, double minimum, double maximum) {
  rangedNumber(name, target, minimum, maximum, true);
}

// `alsoAllowed` admits one value outside the range, such as -1 beside 0 to 10. A number written as
// 3.0 is a float in JSON and is rejected.
void SettingsReader::integer(const char* name, int& target, int minimum, int maximum,
                             std::optional<int> alsoAllowed) {
  const json* value = find(name);
  if (value == nullptr) {
    return;
  }
  // Unsigned values past the signed range are out of any int range anyway.
  const bool whole = value->is_number_integer() &&
                     (!value->is_number_unsigned() ||
                      value->get<std::uint64_t>() <=
                          static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
  // The 0 is a filler that may lie in range, which is why `whole` is tested again below.
  const std::int64_t read = whole ? value->get<std::int64_t>() : 0;
  const bool inRange =
      (read >= minimum && read <= maximum) || (alsoAllowed.has_value() && read == *alsoAllowed);
  if (!whole || !inRange) {
    const std::string range = "from " + std::to_string(minimum) + " to " + std::to_string(maximum);
    reject(name,
           alsoAllowed ? "an integer, " + std::to_string(*alsoAllowed) + " or " + range
                       : "an integer " + range,
           std::to_string(target));
    return;
  }
  // Cannot overflow, as the value was compared as 64 bits with limits that are ints themselves.
  target = static_cast<int>(read);
}

// Nothing comes back for a missing section or a wrong type, and only the latter warns. The prefix
// grows with the nesting, so field "c" in section "b" of section "a" is reported as "a.b.c". A
// section notes its own names, so reportUnknown() has to be called on it as well.
std::optional<SettingsReader> SettingsReader::section(const char* name) {
  const json* value = find(name);
  if (value == nullptr) {
    return std::nullopt;
  }
  if (!value->is_object()) {
    reject(name, "an object", "its defaults");
    return std::nullopt;
  }
  return SettingsReader(*value, file_, prefix_ + name + ".");
}

// No type check: the caller gets null for a missing field, but a pointer to a JSON null when the
// file says null. The name counts as asked for.
const json* SettingsReader::raw(const char* name) {
  return find(name);
}

void SettingsReader::reject(const char* name, std::string_view expected,
                            std::string_view kept) const {
  Log::warning(file_ + ": \"" + prefix_ + name + "\" must be " + std::string(expected) +
               "; keeping " + std::string(kept));
}

// A field that was read but rejected is not reported again here.
void SettingsReader::reportUnknown() const {
  for (auto it = object_->begin(); it != object_->end(); ++it) {
    if (!asked_.contains(it.key())) {
      Log::warning(file_ + ": unknown field \"" + prefix_ + it.key() + "\" ignored");
    }
  }
}

const json* SettingsReader::find(const char* name) {
  // Noted before the lookup, so being asked for does not depend on the field being present or
  // valid.
  asked_.insert(name);
  const auto found = object_->find(name);
  return found == object_->end() ? nullptr : &*found;
}

bool SettingsReader::readNumber(const char* name, double& target, double minimum, double maximum,
                                bool aboveMinimum, const char* expected) {
  const json* value = find(name);
  if (value == nullptr) {
    return false;
  }
  // is_number() guards the conversions after it, which throw on other types. Integers pass too,
  // and both bounds are inclusive unless `aboveMinimum` excludes the lower one.
  const bool valid =
      value->is_number() && std::isfinite(value->get<double>()) &&
      (aboveMinimum ? value->get<double>() > minimum : value->get<double>() >= minimum) &&
      value->get<double>() <= maximum;
  if (!valid) {
    reject(name, expected != nullptr ? expected : rangeText(minimum, maximum, aboveMinimum),
           numberText(target));
    return false;
  }
  target = value->get<double>();
  return true;
}

template <typename Number>
void SettingsReader::rangedNumber(const char* name, Number& target, double minimum, double maximum,
                                  bool aboveMinimum) {
  // The range is checked in double before narrowing, and the target is written only on success, so
  // a rejected field keeps its exact value.
  double value = target;
  if (readNumber(name, value, minimum, maximum, aboveMinimum, nullptr)) {
    target = static_cast<Number>(value);
  }
}

}  // namespace engine
