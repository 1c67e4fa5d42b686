#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// One command of a headless script: its words, the first being the command's name.
struct ScriptLine {
  int number = 0;
  // The line as written, without its comment and surrounding blanks, for messages.
  std::string text;
  std::vector<std::string> words;

  const std::string& command() const { return words.front(); }
};

struct ScriptError {
  int line = 0;
  // The command's name when it could be read, else the line's text.
  std::string command;
  std::string message;
};

struct Script {
  std::vector<ScriptLine> lines;
};

// Splits a script into commands: one a line, words separated by blanks, `#` starts a comment
// outside quotes, blank and comment-only lines are skipped. A word in double quotes may hold
// blanks and `#`; inside quotes `\"` stands for a quote, `\\` for a backslash and `\n` for a
// line break.
class ScriptParser {
 public:
  // The whole script; false, with `error` naming the first malformed line, when one is.
  static bool parse(std::string_view text, Script& out, ScriptError& error);
  // The words of one line (none for a blank or comment line) and, in `text`, the line without
  // its comment and surrounding blanks. False, with `error` set, when the line is malformed.
  static bool splitLine(std::string_view line, std::vector<std::string>& words, std::string& text,
                        std::string& error);
};

// `text` as a quoted script argument, with the escapes the parser reads back.
std::string quoteArgument(std::string_view text);

}  // namespace app
