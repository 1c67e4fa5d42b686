// The headless script parser on arbitrary script text, and the quoting it reads back.
#include <cstdlib>

#include "app/script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::text(data, size);
  app::Script script;
  app::ScriptError error;
  if (app::ScriptParser::parse(input, script, error)) {
    for (const app::ScriptLine& line : script.lines) {
      if (line.words.empty()) {
        std::abort();
      }
    }
  }
  // Any text quoted as an argument reads back as one word, unchanged.
  std::vector<std::string> words;
  std::string text;
  std::string message;
  const std::string quoted = app::quoteArgument(input);
  if (input.find('\n') == std::string_view::npos && input.find('\r') == std::string_view::npos &&
      app::ScriptParser::splitLine(quoted, words, text, message) &&
      (words.size() != 1 || words.front() != input)) {
    std::abort();
  }
  return 0;
}
