/*
 * Checks that parseRichText strips colour and style markup into plain text plus coloured runs, by
 * cutting the plain text at the runs and comparing the pieces with a table.
 */
#include "platform/render/rich_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::render {
namespace {

constexpr Color kBase{0.2f, 0.2f, 0.2f, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kClear{0, 0, 0, 0};

struct Piece {
  std::string text;
  Color color;
  bool operator==(const Piece&) const = default;
};

// Lets GoogleTest print a readable piece when a comparison fails; it is found by argument lookup,
// so it must stay in Piece's namespace.
void PrintTo(const Piece& p, std::ostream* out) {
  *out << '"' << p.text << "\" (" << p.color.r << ", " << p.color.g << ", " << p.color.b << ", "
       << p.color.a << ")";
}

struct Case {
  const char* name;
  const char* source;
  std::vector<Piece> pieces;
};

class RichTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextTest, TagsBecomeColouredStretches) {
  RichText rich;
  parseRichText(GetParam().source, kBase, rich);
  std::vector<Piece> pieces;
  std::size_t covered = 0;
  // Each run must begin where the last one ended, so gaps and overlaps fail. "Hi there!" in the
  // OneColour case is cut at 0 to 3, 3 to 8 and 8 to 9.
  for (const TextRun& run : rich.runs) {
    EXPECT_EQ(run.begin, covered) << "runs cover the text in order";
    covered = run.end;
    pieces.push_back({rich.plain.substr(run.begin, run.end - run.begin), run.color});
  }
  EXPECT_EQ(covered, rich.plain.size());
  EXPECT_EQ(pieces, GetParam().pieces);
}

// Closing an inner colour returns to the outer one, as "c" is red again. Style tags vanish without
// splitting a run, while an unmatched closing tag or an unknown colour stays in the text.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextTest,
    ::testing::Values(
        Case{"Plain", "plain", {{"plain", kBase}}}, Case{"Empty", "", {}},
        Case{"OneColour",
             "Hi <color=#FF0000FF>there</color>!",
             {{"Hi ", kBase}, {"there", kRed}, {"!", kBase}}},
        // The typewriter hides what it has not typed yet in a clear colour.
        Case{"Typewriter",
             "Typed<color=#00000000> not yet</color>",
             {{"Typed", kBase}, {" not yet", kClear}}},
        Case{"Nested",
             "<color=\"#FF0000\">a<color=#00000000>b</color>c</color>d",
             {{"a", kRed}, {"b", kClear}, {"c", kRed}, {"d", kBase}}},
        Case{"LeftOpen", "<color=#FF0000>open to the end", {{"open to the end", kRed}}},
        Case{"Styles", "<b>bold</b> and <i>it</i><size=30>big</size>", {{"bold and itbig", kBase}}},
        Case{"NotTags",
             "stray </color> and <color=nope>x and 2 < 3",
             {{"stray </color> and <color=nope>x and 2 < 3", kBase}}}),
    [](const auto& markup) { return std::string(markup.param.name); });

}  // namespace
}  // namespace engine::render
