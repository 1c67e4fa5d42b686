/*
 * Turns script text into commands in one forward scan. parse cuts the text at line breaks and
 * hands each line to splitLine, which skips blanks and picks readQuoted or readPlain by a word's
 * first character; both move the shared position `at` past what they read. The first error stops
 * everything, and parse adds the line number and command name to it. quoteArgument goes the other
 * way, from text to a quoted word.
 */
#include "app/script.h"

#include <cstddef>

namespace app {
namespace {

// The carriage return counts as a blank, so scripts with CRLF line ends read the same.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// The end is tested first, which keeps line[at] in range. A # ends a word even with no blank
// before it: Load#x reads as Load.
bool endsWord(std::string_view line, std::size_t at) {
  return at == line.size() || isBlank(line[at]) || line[at] == '#';
}

// Reads the quoted word starting at line[at] (the opening quote); `at` ends past the closing one.
bool readQuoted(std::string_view line, std::size_t& at, std::string& word, std::string& error) {
  const std::size_t opening = at++;
  while (at < line.size()) {
    const char c = line[at++];
    if (c == '"') {
      // `at` is now the index after the quote, which equals the quote's own column counted from 1:
      // in "a"b the closing quote is at column 3.
      if (!endsWord(line, at)) {
        error = "expected a blank after the closing quote at column " + std::to_string(at);
        return false;
      }
      return true;
    }
    if (c == '\\') {
      // A backslash that ends the line has nothing to escape, so it is reported as an unclosed
      // quote.
      if (at == line.size()) {
        break;
      }
      const char escaped = line[at++];
      if (escaped == 'n') {
        word += '\n';
      } else if (escaped == '"' || escaped == '\\') {
        word += escaped;
      } else {
        error = std::string("unknown escape \\") + escaped + " at column " +
                std::to_string(at - 1) + " (the escapes are \\\", \\\\ and \\n)";
        return false;
      }
      continue;
    }
    word += c;
  }
  error = "the quote opened at column " + std::to_string(opening + 1) + " is not closed";
  return false;
}

// The caller starts this on a character that is neither blank nor #, so the word is never empty.
// Backslashes have no special meaning here.
bool readPlain(std::string_view line, std::size_t& at, std::string& word, std::string& error) {
  while (!endsWord(line, at)) {
    if (line[at] == '"') {
      error = "a quote inside a word at column " + std::to_string(at + 1) +
              " (quote the whole argument)";
      return false;
    }
    word += line[at++];
  }
  return true;
}

// The command's name for a message about a line that could not be split.
std::string leadingWord(std::string_view line) {
  std::size_t begin = 0;
  while (begin < line.size() && isBlank(line[begin])) {
    ++begin;
  }
  std::size_t end = begin;
  // Stops at a quote as well, so a line that begins with one gives an empty name and parse reports
  // the whole line instead.
  while (end < line.size() && !isBlank(line[end]) && line[end] != '"' && line[end] != '#') {
    ++end;
  }
  return std::string(line.substr(begin, end - begin));
}

}  // namespace

bool ScriptParser::splitLine(std::string_view line, std::vector<std::string>& words,
                             std::string& text, std::string& error) {
  words.clear();
  text.clear();
  std::size_t at = 0;
  std::size_t first = std::string_view::npos;
  std::size_t last = 0;
  for (;;) {
    while (at < line.size() && isBlank(line[at])) {
      ++at;
    }
    if (at == line.size() || line[at] == '#') {
      break;
    }
    if (first == std::string_view::npos) {
      first = at;
    }
    std::string word;
    const bool ok =
        line[at] == '"' ? readQuoted(line, at, word, error) : readPlain(line, at, word, error);
    if (!ok) {
      return false;
    }
    // An empty quoted word "" is kept as an argument of its own.
    words.push_back(std::move(word));
    last = at;
  }
  if (!words.empty()) {
    // Runs from the first word's start to the last word's end, with quotes and inner blanks as
    // written. For "  Wait 5  # x" first is 2 and last is 8, which gives "Wait 5".
    text = line.substr(first, last - first);
  }
  return true;
}

// On failure `out` still holds the commands before the bad line.
bool ScriptParser::parse(std::string_view text, Script& out, ScriptError& error) {
  out.lines.clear();
  int number = 0;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    const std::string_view line = text.substr(begin, end - begin);
    begin = end + 1;
    // Blank and comment lines count too, so the number matches the line in the script.
    ++number;
    ScriptLine parsed;
    parsed.number = number;
    std::string message;
    if (!splitLine(line, parsed.words, parsed.text, message)) {
      const std::string command = leadingWord(line);
      error = ScriptError{number, command.empty() ? std::string(line) : command, message};
      return false;
    }
    // Dropping lines without words is what lets ScriptLine::command() call front().
    if (!parsed.words.empty()) {
      out.lines.push_back(std::move(parsed));
    }
  }
  return true;
}

std::string quoteArgument(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\n') {
      quoted += "\\n";
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

}  // namespace app
