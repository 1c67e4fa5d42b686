#pragma once

#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

// The root object of a settings file. A file that cannot be read, is not JSON or is not an object
// logs one line ending "; using the default <what> settings" and gives nothing.
std::optional<nlohmann::json> readSettingsFile(const std::filesystem::path& file,
                                               std::string_view what);

// Reads the fields of one JSON object of a settings file. Each getter looks at the JSON type
// before converting (nlohmann-json would turn 1.9 into 1 without a word); a field of the wrong
// type or range is logged as "<file>: "<path>" must be <expected>; keeping <default>" and leaves
// its target alone, and an absent field leaves it alone silently.
class SettingsReader {
 public:
  static constexpr double kNoLimit = std::numeric_limits<double>::infinity();

  // `object` must outlive the reader. `prefix` comes before every field name in messages, as in
  // "ads." for the fields of "ads".
  SettingsReader(const nlohmann::json& object, std::string file, std::string prefix = "");

  // Any string, the empty one too.
  void text(const char* name, std::string& target);
  void nonEmptyText(const char* name, std::string& target);
  void flag(const char* name, bool& target);
  void seconds(const char* name, float& target);
  // A finite number from `minimum` to `maximum`.
  void number(const char* name, float& target, double minimum, double maximum = kNoLimit);
  void number(const char* name, double& target, double minimum, double maximum = kNoLimit);
  // As number, but the minimum itself is out of range.
  void numberAbove(const char* name, float& target, double minimum, double maximum = kNoLimit);
  // An integer (1.0 is not one) from `minimum` to `maximum`, or `alsoAllowed` when given.
  void integer(const char* name, int& target, int minimum, int maximum,
               std::optional<int> alsoAllowed = std::nullopt);

  // A reader of the nested object `name`, its messages prefixed with the path to it; nothing when
  // the field is absent or (logged) not an object.
  std::optional<SettingsReader> section(const char* name);
  // The field as it stands, for a type the getters do not cover; null when absent.
  const nlohmann::json* raw(const char* name);
  void reject(const char* name, std::string_view expected, std::string_view kept) const;

  // Logs each field of the object that no getter asked for.
  void reportUnknown() const;

 private:
  const nlohmann::json* find(const char* name);
  // True when the field was present and valid; `expected` null describes the range.
  bool readNumber(const char* name, double& target, double minimum, double maximum,
                  bool aboveMinimum, const char* expected);
  template <typename Number>
  void rangedNumber(const char* name, Number& target, double minimum, double maximum,
                    bool aboveMinimum);

  const nlohmann::json* object_;
  std::string file_;
  std::string prefix_;
  std::set<std::string, std::less<>> asked_;
};

}  // namespace engine
