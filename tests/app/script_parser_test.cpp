/*
 * Pins down how script text becomes commands, without starting a game. One line is split into
 * words and a trimmed text, a whole script into numbered lines, and failures carry exact messages
 * because script authors read them. The last test ties quoteArgument to the splitter: what one
 * writes, the other has to read back unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/script.h"

namespace app {
namespace {

// The words have their quotes and escapes resolved. The text is the line as written, without outer
// blanks and comment, so quotes, escapes and inner blanks stay in it.
struct SplitCase {
  std::string line;
  std::vector<std::string> words;
  std::string text;
};

TEST(ScriptParserTest, SplitsWordsQuotesEscapesAndComments) {
  // A carriage return counts as an outer blank, which lets files with Windows line ends pass. A #
  // starts a comment even directly after a word, but not inside quotes. An empty pair of quotes
  // still yields a word, and a backslash outside quotes is an ordinary character, as in a\b.
  const std::vector<SplitCase> cases{
      {"frames 10", {"frames", "10"}, "frames 10"},
      {"  \tframes   10  \r", {"frames", "10"}, "frames   10"},
      {"", {}, ""},
      {"   ", {}, ""},
      {"# a comment", {}, ""},
      {"  # an indented comment", {}, ""},
      {"frames 10 # run a while", {"frames", "10"}, "frames 10"},
      {"frames 10# no blank needed", {"frames", "10"}, "frames 10"},
      {R"(expect-text /A "Hello world")",
       {"expect-text", "/A", "Hello world"},
       R"(expect-text /A "Hello world")"},
      {R"(expect-text /A "# not a comment" # a comment)",
       {"expect-text", "/A", "# not a comment"},
       R"(expect-text /A "# not a comment")"},
      {R"(expect-text /A "say \"hi\"")",
       {"expect-text", "/A", R"(say "hi")"},
       R"(expect-text /A "say \"hi\"")"},
      {R"(expect-text /A "back\\slash")",
       {"expect-text", "/A", R"(back\slash)"},
       R"(expect-text /A "back\\slash")"},
      {R"(expect-text /A "two\nlines")",
       {"expect-text", "/A", "two\nlines"},
       R"(expect-text /A "two\nlines")"},
      {R"(expect-text /A "")", {"expect-text", "/A", ""}, R"(expect-text /A "")"},
      {R"(set-pref a\b int 1)", {"set-pref", R"(a\b)", "int", "1"}, R"(set-pref a\b int 1)"},
  };
  for (const SplitCase& c : cases) {
    std::vector<std::string> words;
    std::string text;
    std::string error;
    EXPECT_TRUE(ScriptParser::splitLine(c.line, words, text, error)) << c.line << ": " << error;
    EXPECT_EQ(words, c.words) << c.line;
    EXPECT_EQ(text, c.text) << c.line;
  }
}

TEST(ScriptParserTest, MalformedLinesSayWhatIsWrong) {
  // Columns count from 1: in expect-text /A "open the command takes columns 1 to 11 and /A 13 to
  // 14, so the quote is at 16. An unclosed quote is reported where it opened, an unknown escape at
  // its backslash. A backslash before the last quote escapes it, which leaves the argument open.
  const std::vector<std::pair<std::string, std::string>> cases{
      {R"(expect-text /A "open)", "the quote opened at column 16 is not closed"},
      {R"(expect-text /A "ends in a backslash\)", "the quote opened at column 16 is not closed"},
      {R"(expect-text /A "tab\t")",
       R"(unknown escape \t at column 20 (the escapes are \", \\ and \n))"},
      {R"(expect-text /A "a"b)", "expected a blank after the closing quote at column 18"},
      {R"(expect-text /A ab"c")", "a quote inside a word at column 18 (quote the whole argument)"},
  };
  for (const auto& [line, message] : cases) {
    std::vector<std::string> words;
    std::string text;
    std::string error;
    EXPECT_FALSE(ScriptParser::splitLine(line, words, text, error)) << line;
    EXPECT_EQ(error, message) << line;
  }
}

TEST(ScriptParserTest, ScriptKeepsLineNumbersAndStopsAtTheFirstBadLine) {
  Script script;
  ScriptError error;
  // Blank and comment lines yield no entry but are still counted, so the three commands keep the
  // numbers 3, 4 and 5. The last line needs no newline at its end.
  ASSERT_TRUE(ScriptParser::parse("# intro\n\nframes 1\r\n  dump-tree # look\nexpect-scene 0",
                                  script, error));
  ASSERT_EQ(script.lines.size(), 3u);
  EXPECT_EQ(script.lines[0].number, 3);
  EXPECT_EQ(script.lines[0].words, (std::vector<std::string>{"frames", "1"}));
  EXPECT_EQ(script.lines[1].number, 4);
  EXPECT_EQ(script.lines[1].text, "dump-tree");
  EXPECT_EQ(script.lines[2].number, 5);
  EXPECT_EQ(script.lines[2].command(), "expect-scene");

  EXPECT_FALSE(ScriptParser::parse("frames 1\nexpect-text /A \"x\n\"oops", script, error));
  EXPECT_EQ(error.line, 2);
  EXPECT_EQ(error.command, "expect-text");
  EXPECT_EQ(error.message, "the quote opened at column 16 is not closed");

  // The first word itself cannot be read here, so the command field holds the raw line, leading
  // blanks included.
  EXPECT_FALSE(ScriptParser::parse("  \"open", script, error));
  EXPECT_EQ(error.line, 1);
  EXPECT_EQ(error.command, "  \"open") << "no command name to show: the line is shown";
}

TEST(ScriptParserTest, QuotedArgumentsReadBackAsWritten) {
  // These are the texts that would change if written bare: an empty one would vanish, blanks would
  // split it, # would start a comment, and a newline would end the line in a script.
  for (const std::string text : {"plain", "", "say \"hi\"", "a\\b", "two\nlines", "# hash"}) {
    std::vector<std::string> words;
    std::string line;
    std::string error;
    ASSERT_TRUE(ScriptParser::splitLine("expect-log " + quoteArgument(text), words, line, error))
        << error;
    // Exactly the command and one argument: no text may fall apart into several words or
    // disappear.
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1], text);
  }
}

}  // namespace
}  // namespace app
