/*
 * Checks how a level's label, campaign position and mission scene fit together, and how level
 * ranges are parsed from text. The first test walks the whole campaign against a table; the others
 * hand strings to parseLevelRange, which returns the levels in order, or an empty list with the
 * reason in `error`.
 */
#include "app/autoplay/level_id.h"

#include <gtest/gtest.h>

#include <string>

namespace app::autoplay {
namespace {

TEST(LevelIdTest, EachLevelPlaysInTheMissionSceneThatServesIt) {
  // Chapter 1: levels 0 to 4 in scene 4, 5 and 6 in scene 5; chapter 2: 0, 7, 8 in scene 6,
  // 1 in scene 7, 2 to 6 in scene 8.
  const int expected[16] = {4, 4, 4, 4, 4, 5, 5, 6, 7, 8, 8, 8, 8, 8, 6, 6};
  const std::vector<LevelId> campaign = wholeCampaign();
  ASSERT_EQ(campaign.size(), 16u);
  for (std::size_t i = 0; i < campaign.size(); ++i) {
    EXPECT_EQ(campaign[i].missionScene(), expected[i]) << campaign[i].label();
    // order() and fromOrder() must undo each other: chapter 1 takes positions 0 to 6, so 2-0 is at
    // 7 and 2-8 at 15.
    EXPECT_EQ(campaign[i].order(), static_cast<int>(i));
    EXPECT_EQ(LevelId::fromOrder(static_cast<int>(i)), campaign[i]);
  }
  EXPECT_EQ(campaign.front(), (LevelId{1, 0}));
  EXPECT_EQ(campaign[7], (LevelId{2, 0}));
  EXPECT_EQ(campaign.back(), (LevelId{2, 8}));
}

TEST(LevelIdTest, RangesSpanTheChaptersInCampaignOrder) {
  struct Case {
    const char* text;
    std::size_t count;
    const char* first;
    const char* last;
  };
  // Both ends count: "1-5-2-1" gives 1-5, 1-6, 2-0 and 2-1.
  for (const Case& c : {Case{"1-0", 1, "1-0", "1-0"}, Case{"2-8", 1, "2-8", "2-8"},
                        Case{"1-5-2-1", 4, "1-5", "2-1"}, Case{"1-0-2-8", 16, "1-0", "2-8"},
                        Case{"2-3-2-3", 1, "2-3", "2-3"}}) {
    std::string error;
    const std::vector<LevelId> levels = parseLevelRange(c.text, error);
    ASSERT_EQ(levels.size(), c.count) << c.text << ": " << error;
    EXPECT_EQ(levels.front().label(), c.first) << c.text;
    EXPECT_EQ(levels.back().label(), c.last) << c.text;
  }
}

TEST(LevelIdTest, AWrongRangeSaysWhatWasExpected) {
  for (const char* text : {"", "1", "3-0", "1-7", "2-9", "1--1", "x-0", "1-0-", "1-0-3-1",
                           "1-0-2-x", "1-0 ", "01-2-2-2-2"}) {
    std::string error;
    EXPECT_TRUE(parseLevelRange(text, error).empty()) << text;
    EXPECT_NE(error.find("expected levels as CHAPTER-LEVEL or FROM-TO"), std::string::npos)
        << text << ": " << error;
  }
  // Both ends are real levels here, so the complaint is about their order and not the format.
  std::string error;
  EXPECT_TRUE(parseLevelRange("2-0-1-6", error).empty());
  EXPECT_EQ(error, "expected the last level 1-6 to come after the first 2-0");
}

}  // namespace
}  // namespace app::autoplay
