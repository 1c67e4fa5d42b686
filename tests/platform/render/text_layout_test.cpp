/*
 * Checks how text is broken into lines, placed in a box 200 high and split into coloured pieces.
 * Each case calls place, which lays out the text and notes where its first piece sits; line then
 * rebuilds a line's text from the pieces, so place has to come first.
 */
#include "platform/render/text_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/font_set.h"

namespace engine::render {
namespace {

constexpr Color kWhite{1, 1, 1, 1};

class TextLayoutTest : public ::testing::Test {
 protected:
  static FontSet& fonts() {
    // Built on first use and then shared by all the tests of this fixture, so the font file is
    // loaded once.
    static FontSet set("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return set;
  }
  std::string line(std::size_t i) const {
    std::string out;
    for (const PlacedText& piece : layout_.pieces()) {
      if (static_cast<std::size_t>((piece.position.y - top_) / size_ + 0.5f) == i) {
        out += layout_.plain().substr(piece.begin, piece.end - piece.begin);
      }
    }
    return out;
  }
  void place(std::string_view text, float width, TextAnchor anchor, bool wrap) {
    layout_.layout(fonts().pick(size_), size_, text, kWhite, ImVec2(0, 0), ImVec2(width, 200),
                   anchor, wrap);
    top_ = layout_.pieces().empty() ? 0 : layout_.pieces()[0].position.y;
  }

  float size_ = 20;
  float top_ = 0;
  TextLayout layout_;
};

TEST_F(TextLayoutTest, TheFontFileIsUsed) {
  EXPECT_TRUE(fonts().usesFile());
  EXPECT_EQ(&fonts().pick(10), &fonts().pick(16));
  EXPECT_NE(&fonts().pick(17), &fonts().pick(16));
  EXPECT_EQ(&fonts().pick(500), &fonts().pick(80));
}

TEST_F(TextLayoutTest, WrappingBreaksAtWordsAndNewlines) {
  place("one two three four\nfive", 110, TextAnchor::UpperLeft, true);
  // Stops the test here on too few lines, since lineCount() - 1 below would wrap round at zero.
  ASSERT_GE(layout_.lineCount(), 3u);
  EXPECT_EQ(line(0), "one two");
  EXPECT_LE(layout_.width(), 110);
  EXPECT_EQ(line(layout_.lineCount() - 1), "five");

  place("one two three four\nfive", 110, TextAnchor::UpperLeft, false);
  EXPECT_EQ(layout_.lineCount(), 2u);
  EXPECT_GT(layout_.width(), 110);
}

TEST_F(TextLayoutTest, AWordLongerThanTheBoxStillShows) {
  place("incomprehensibilities", 30, TextAnchor::UpperLeft, true);
  std::string all;
  for (std::size_t i = 0; i < layout_.lineCount(); ++i) {
    all += line(i);
  }
  // Breaking inside the word may neither drop nor repeat a letter.
  EXPECT_EQ(all, "incomprehensibilities");
}

TEST_F(TextLayoutTest, TheAnchorPlacesTheLinesInTheBox) {
  place("mid", 300, TextAnchor::MiddleCenter, true);
  ASSERT_EQ(layout_.pieces().size(), 1u);
  const ImVec2 centre = layout_.pieces()[0].position;
  EXPECT_NEAR(centre.x, (300 - layout_.width()) / 2, 1);
  // One line counts as size_ high: (200 - 20) / 2 = 90 from the top here, and 200 - 20 = 180 for
  // the lower anchor.
  EXPECT_NEAR(centre.y, (200 - size_) / 2, 1);

  place("low", 300, TextAnchor::LowerRight, true);
  EXPECT_NEAR(layout_.pieces()[0].position.x, 300 - layout_.width(), 1);
  EXPECT_NEAR(layout_.pieces()[0].position.y, 200 - size_, 1);
}

TEST_F(TextLayoutTest, ColouredStretchesFollowOneAnotherOnTheLine) {
  place("ab<color=#FF0000>cd</color>ef", 300, TextAnchor::UpperLeft, true);
  // The tags split the text into "ab", "cd" and "ef" but are left out of plain().
  ASSERT_EQ(layout_.pieces().size(), 3u);
  EXPECT_EQ(layout_.plain(), "abcdef");
  const PlacedText& red = layout_.pieces()[1];
  EXPECT_EQ(red.color, Color(1, 0, 0, 1));
  EXPECT_GT(red.position.x, layout_.pieces()[0].position.x);
  EXPECT_GT(layout_.pieces()[2].position.x, red.position.x);
  EXPECT_EQ(red.position.y, layout_.pieces()[0].position.y);
}

}  // namespace
}  // namespace engine::render
