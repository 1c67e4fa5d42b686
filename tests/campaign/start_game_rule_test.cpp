/*
 * Checks the table that turns a chapter and level into a mission scene, including the pairs that
 * have none.
 */
#include "campaign/start_game_rule.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace game {
namespace {

struct MapCase {
  int chapter;
  int level;
  int scene;
};

void PrintTo(const MapCase& c, std::ostream* out) {
  *out << "chapter " << c.chapter << " level " << c.level << " -> scene " << c.scene;
}

class StartGameRuleTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(StartGameRuleTest, MapsEachLevelToItsMissionScene) {
  const MapCase c = GetParam();
  EXPECT_EQ(StartGameRule::sceneFor(c.chapter, c.level), c.scene)
      << "chapter " << c.chapter << " level " << c.level;
}

constexpr int kNone = StartGameRule::kNoScene;

// The cases sit at the edges of the map. Chapter 1 changes from scene 4 to 5 between levels 4 and
// 5 and ends after level 6. Chapter 2 is not in order: levels 0, 7 and 8 share scene 6, while
// level 1 has scene 7.
INSTANTIATE_TEST_SUITE_P(SceneMap, StartGameRuleTest,
                         ::testing::Values(MapCase{1, 0, 4}, MapCase{1, 3, 4}, MapCase{1, 4, 4},
                                           MapCase{1, 5, 5}, MapCase{1, 6, 5}, MapCase{1, 7, kNone},
                                           MapCase{1, -1, kNone}, MapCase{2, 0, 6},
                                           MapCase{2, 7, 6}, MapCase{2, 8, 6}, MapCase{2, 1, 7},
                                           MapCase{2, 2, 8}, MapCase{2, 6, 8}, MapCase{2, 9, kNone},
                                           MapCase{2, -1, kNone}, MapCase{0, 0, kNone},
                                           MapCase{3, 0, kNone}, MapCase{5, 2, kNone}),
                         [](const ::testing::TestParamInfo<MapCase>& param) {
                           // Test names may hold no minus sign, so level -1 of chapter 1 becomes
                           // "Chapter1Levelminus1".
                           const auto number = [](int n) {
                             return n < 0 ? "minus" + std::to_string(-n) : std::to_string(n);
                           };
                           return "Chapter" + number(param.param.chapter) + "Level" +
                                  number(param.param.level);
                         });

}  // namespace
}  // namespace game
