/*
 * Collects log lines in one process-wide sink and echoes them to standard error if asked. The
 * level calls all go through write(), and lines(), contains() and count() read what it kept.
 */
#include "platform/engine/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct Sink {
  std::vector<LogLine> lines;
  bool echo = true;
};

// Built on first use, so logging also works while other static objects are being set up.
Sink& sink() {
  static Sink instance;
  return instance;
}

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
  }
  return "";
}

}  // namespace

void Log::info(std::string_view text) {
  write(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
  write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
  write(LogLevel::Error, text);
}

void Log::write(LogLevel level, std::string_view text) {
  Sink& s = sink();
  // Drops a tenth at once, 10000 lines, so the costly shift of the vector does not happen on each
  // write at the cap.
  if (s.lines.size() >= kMaxLines) {
    s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 10);
  }
  s.lines.push_back(LogLine{level, std::string(text)});
  if (s.echo) {
    // A string_view need not end in a zero, so the length is passed along.
    std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
  }
}

const std::vector<LogLine>& Log::lines() {
  return sink().lines;
}

bool Log::contains(std::string_view text) {
  return count(text) > 0;
}

std::size_t Log::count(std::string_view text) {
  const auto& lines = sink().lines;
  return static_cast<std::size_t>(std::count_if(
      lines.begin(), lines.end(), [&](const LogLine& line) { return line.text == text; }));
}

void Log::clear() {
  sink().lines.clear();
}

void Log::setEcho(bool echo) {
  sink().echo = echo;
}

}  // namespace engine
