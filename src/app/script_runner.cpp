/*
 * Turns a script into a list of bound actions, then runs them in order. Parsing, command lookup,
 * argument counts and argument values are all settled in the first pass, so the game is untouched
 * if any of them fails. Both passes report through fail, whose result is the exit status.
 */
#include "app/script_runner.h"

#include <string>
#include <utility>
#include <vector>

namespace app {
namespace {

std::string commandNames() {
  std::string names;
  for (const CommandEntry& entry : commandTable()) {
    names += names.empty() ? "" : ", ";
    names += entry.name;
  }
  return names;
}

std::string usage(const CommandEntry& entry) {
  std::string text(entry.name);
  if (!entry.arguments.empty()) {
    text += ' ';
    text += entry.arguments;
  }
  return text;
}

std::string argumentCount(std::size_t count) {
  return count == 1 ? "1 argument" : std::to_string(count) + " arguments";
}

}  // namespace

int ScriptRunner::fail(int line, std::string_view command, std::string_view message) {
  err_ << "script:" << line << ": " << command << ": " << message << std::endl;
  return kFailed;
}

int ScriptRunner::run(std::string_view text) {
  Script script;
  ScriptError error;
  if (!ScriptParser::parse(text, script, error)) {
    return fail(error.line, error.command, error.message);
  }
  return run(script);
}

int ScriptRunner::run(const Script& script) {
  // The pairs point into script.lines, so the script must stay alive and unchanged until the
  // second loop ends.
  std::vector<std::pair<const ScriptLine*, Action>> actions;
  actions.reserve(script.lines.size());
  for (const ScriptLine& line : script.lines) {
    const CommandEntry* entry = findCommand(line.command());
    if (entry == nullptr) {
      return fail(line.number, line.text,
                  "expected a command (" + commandNames() + "), found " + line.command());
    }
    // The first word is the command itself: three words mean two arguments.
    const std::size_t count = line.words.size() - 1;
    if (count < entry->minimum || count > entry->maximum) {
      const std::string expected =
          entry->minimum == entry->maximum
              ? argumentCount(entry->minimum)
              : std::to_string(entry->minimum) + " to " + argumentCount(entry->maximum);
      return fail(
          line.number, line.text,
          "expected " + expected + " (" + usage(*entry) + "), found " + std::to_string(count));
    }
    Arguments arguments(std::span<const std::string>(line.words).subspan(1));
    // Binding records a bad argument in `arguments` instead of stopping, so ok() must be tested
    // before the action is kept.
    Action action = entry->bind(commands_, arguments);
    if (!arguments.ok()) {
      return fail(line.number, line.text, arguments.error() + " (" + usage(*entry) + ")");
    }
    actions.emplace_back(&line, std::move(action));
  }
  // Quitting during the run ends it as it ends the game; only expect-quit lines still run.
  const bool quitBefore = host_.engine().quitRequested();
  for (const auto& [line, action] : actions) {
    // A quit requested before the run switches this test off for every line. Otherwise the first
    // other line after the quit ends the run, and an expect-quit below it is not reached.
    if (!quitBefore && host_.engine().quitRequested() && line->command() != "expect-quit") {
      return kPassed;
    }
    const Outcome outcome = action();
    if (!outcome.ok) {
      return fail(line->number, line->text, outcome.failure);
    }
  }
  return kPassed;
}

}  // namespace app
