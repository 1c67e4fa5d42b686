#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The one sink every diagnostic line goes through. Lines are kept in memory so that tests and the
// headless runner can read them back; the oldest are dropped past a cap so a long run stays small.
class Log {
 public:
  static void info(std::string_view text);
  static void warning(std::string_view text);
  static void error(std::string_view text);
  static void write(LogLevel level, std::string_view text);

  static const std::vector<LogLine>& lines();
  // True when a line with exactly this text was logged since the last clear.
  static bool contains(std::string_view text);
  static std::size_t count(std::string_view text);
  static void clear();

  // Echo each line to standard error as it is written (on by default outside tests).
  static void setEcho(bool echo);

  static constexpr std::size_t kMaxLines = 100000;
};

}  // namespace engine
