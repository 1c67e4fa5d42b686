/*
 * Runs one table of cases through NextLevel::IncrementCheck. When the level played is at or past
 * the chapter's stored progress, both the progress and the level number go up by one; otherwise
 * both stay. Every case also checks that the other chapter's values are left alone.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "campaign/next_level.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/settings_store.h"
#include "state/game_variables.h"

namespace game {
namespace {

struct ProgressCase {
  const char* name;
  int chapter;
  int levelNo;         // Chapter1LevelNo or Chapter2LevelNo, by chapter
  int storedProgress;  // SceneNumberChapter1 or SceneNumberChapter2, by chapter
  int expectedProgress;
  int expectedLevelNo;
};

// Googletest finds this by its name and prints the case's name in place of the struct's raw bytes.
void PrintTo(const ProgressCase& c, std::ostream* out) {
  *out << c.name;
}

class ProgressRuleTest : public ::testing::TestWithParam<ProgressCase> {
 protected:
  ProgressRuleTest() { engine::SettingsStore::setCurrent(&store_); }
  // The store is detached before the members go, so no pointer to a destroyed store stays current.
  // The level numbers are static and would carry over into the next test, which expects the other
  // chapter's to be 0.
  ~ProgressRuleTest() override {
    engine::SettingsStore::setCurrent(nullptr);
    GameVariables::Chapter1LevelNo = 0;
    GameVariables::Chapter2LevelNo = 0;
  }

  NextLevel& nextLevel() {
    auto& scene = engine_.scenes().replaceWithEmpty("result");
    return scene.createRoot("Next").addComponent<NextLevel>();
  }

  engine::SettingsStore store_;
  engine::Engine engine_;
};

TEST_P(ProgressRuleTest, AdvancesOnlyWhenTheNextLevelIsCompleted) {
  const ProgressCase c = GetParam();
  GameVariables::ChapterNumber = c.chapter;
  const bool second = c.chapter == 2;
  // Any chapter other than 2 is checked against chapter 1's variables, so the case with chapter 5
  // shows that these stay unchanged.
  const StoredInt& progress =
      second ? GameVariables::SceneNumberChapter2 : GameVariables::SceneNumberChapter1;
  const StoredInt& other =
      second ? GameVariables::SceneNumberChapter1 : GameVariables::SceneNumberChapter2;
  int& levelNo = second ? GameVariables::Chapter2LevelNo : GameVariables::Chapter1LevelNo;
  const int& otherLevelNo =
      second ? GameVariables::Chapter1LevelNo : GameVariables::Chapter2LevelNo;
  progress = c.storedProgress;
  other = 2;
  levelNo = c.levelNo;

  nextLevel().IncrementCheck();

  EXPECT_EQ(progress.get(), c.expectedProgress);
  EXPECT_EQ(levelNo, c.expectedLevelNo);
  EXPECT_EQ(other.get(), 2) << "the other chapter's progress stays";
  EXPECT_EQ(otherLevelNo, 0);
}

// Level 5 with stored progress 2 gives progress 3, a single step and not a jump to 6, while the
// level number becomes 6. Level 1 with stored progress 4 changes neither.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressRuleTest,
    ::testing::Values(ProgressCase{"Chapter1CompletesTheNextLevel", 1, 3, 3, 4, 4},
                      ProgressCase{"Chapter1ReplaysAnEarlierLevel", 1, 1, 4, 4, 1},
                      ProgressCase{"Chapter1CompletesTheLastLevel", 1, 6, 6, 7, 7},
                      ProgressCase{"Chapter1BeyondTheStoredProgress", 1, 5, 2, 3, 6},
                      ProgressCase{"Chapter2CompletesTheNextLevel", 2, 0, 0, 1, 1},
                      ProgressCase{"Chapter2ReplaysAnEarlierLevel", 2, 3, 8, 8, 3},
                      ProgressCase{"UnknownChapterChangesNothing", 5, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<ProgressCase>& param) { return param.param.name; });

}  // namespace
}  // namespace game
