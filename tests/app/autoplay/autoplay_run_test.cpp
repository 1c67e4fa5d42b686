#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/autoplay/bot_controls.h"
#include "app/autoplay/level_player.h"
#include "app/autoplay/run_director.h"
#include "app/autoplay/screen_reader.h"
#include "app/command_line.h"
#include "app/game_host.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/shooter/npc_roster.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/soldier_state.h"
#include "support/temp_dir.h"

namespace app::autoplay {
namespace {

constexpr int kArena = 9;

// The hostile soldiers still standing in the roster.
int hostilesStanding() {
  const engine::shooter::NpcRoster* roster = engine::shooter::NpcRoster::find();
  int standing = 0;
  for (std::size_t i = 0; roster != nullptr && i < roster->size(); ++i) {
    const engine::shooter::SoldierState* soldier = roster->at(i);
    const auto* vitals = soldier != nullptr
                             ? soldier->gameObject().getComponent<engine::shooter::NpcVitals>()
                             : nullptr;
    if (soldier != nullptr && soldier->factionNum != 1 && vitals != nullptr && !vitals->isDead()) {
      ++standing;
    }
  }
  return standing;
}

class AutoplayTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_CACHE_HOME", cache_.path().c_str(), 1); }
  void TearDown() override { unsetenv("XDG_CACHE_HOME"); }

  // The program's own run: the exit status, with the report in `out`.
  int runProgram(std::vector<const char*> arguments, std::string& out) {
    arguments.insert(arguments.begin(), "commando");
    Options options;
    std::ostringstream parsed;
    if (const auto status = parseCommandLine(static_cast<int>(arguments.size()), arguments.data(),
                                             options, parsed, parsed)) {
      out = parsed.str();
      return *status;
    }
    std::istringstream in;
    std::ostringstream report;
    std::ostringstream err;
    const int status = Application(options, in, report, err).run();
    out = report.str();
    return status;
  }

  support::TempDir cache_{"autoplay-cache"};
  support::TempDir save_{"autoplay-save"};
};

TEST_F(AutoplayTest, TheBotClearsTheArenaWithThePlayersControlsAlone) {
  HostOptions options;
  options.dataDir = COMMANDO_SOURCE_DIR "/data";
  options.saveDir = save_.path();
  GameHost host(options);
  engine::Log::setEcho(false);
  host.scenes().loadScene(kArena);
  host.frame();
  ASSERT_EQ(host.scenes().activeBuildIndex(), kArena);
  ASSERT_GT(hostilesStanding(), 0);

  ScreenReader screen(host.scenes());
  BotControls controls;
  LevelPlayer player(host.engine(), screen, controls, 7);
  player.begin(LevelId{1, 0});
  // Two minutes of game time at most.
  for (int frame = 0; frame < 120 * GameHost::kFramesPerSecond && hostilesStanding() > 0; ++frame) {
    player.tick();
    host.frame();
  }
  EXPECT_EQ(hostilesStanding(), 0) << "the bot was " << player.activity();
  const auto* avatar = engine::shooter::PlayerAvatar::active();
  ASSERT_NE(avatar, nullptr);
  EXPECT_FALSE(avatar->isDead());
}

// The campaign's first level, from the splash through the menus, won by the bot as a player would.
TEST_F(AutoplayTest, TheBotWinsTheFirstLevelFromTheSplash) {
  const std::string saveDir = save_.path().string();
  std::string out;
  const int status =
      runProgram({"--headless", "--autoplay", "--levels", "1-0", "--seed", "1", "--data",
                  COMMANDO_SOURCE_DIR "/data", "--save-dir", saveDir.c_str()},
                 out);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("won"), std::string::npos) << out;
}

// Chapter 1 from the splash, every level won by playing it: the jungle outpost's and the river
// camp's levels stay winnable for a player.
TEST_F(AutoplayTest, TheBotWinsEveryLevelOfChapterOne) {
  const std::string saveDir = save_.path().string();
  std::string out;
  const int status =
      runProgram({"--headless", "--autoplay", "--levels", "1-0-1-6", "--seed", "4", "--data",
                  COMMANDO_SOURCE_DIR "/data", "--save-dir", saveDir.c_str()},
                 out);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("summary: 7 of 7 levels won"), std::string::npos) << out;
}

// A level given up on the time limit leaves through the pause panel's home; the next one still
// starts from the level screen, past the rating prompt that this third start of the main menu
// brings, with the progress a player who had won the first would have, and the armory's shop.
TEST_F(AutoplayTest, TheLevelAfterAStuckOneStartsFromTheMenus) {
  HostOptions options;
  options.dataDir = COMMANDO_SOURCE_DIR "/data";
  options.saveDir = save_.path();
  GameHost host(options);
  engine::Log::setEcho(false);
  host.store().setInt("GamerRunNumber", 1);
  std::ostringstream out;
  RunDirector director(host, {LevelId{1, 0}, LevelId{1, 1}}, 1, out, 6);
  EXPECT_EQ(director.run(), 1);
  const std::string report = out.str();
  const std::size_t second = report.find("\n1-1 ");
  ASSERT_NE(second, std::string::npos) << report;
  const std::string first = report.substr(0, second);
  EXPECT_NE(first.find("time limit while"), std::string::npos) << report;
  const std::string next = report.substr(second, report.find('\n', second + 1) - second);
  EXPECT_EQ(next.find("did not start"), std::string::npos) << report;
  EXPECT_NE(next.find("time limit while"), std::string::npos) << report;
  EXPECT_NE(next.find("stored progress set: SceneNumberChapter1 = 1"), std::string::npos) << report;
  EXPECT_EQ(host.store().getInt("GamerRunNumber"), 3);
  // On its way the armory sold it a health kit (300 of the 500 coins a first run starts with).
  EXPECT_EQ(host.store().getInt("HealthKit"), 2);
  EXPECT_EQ(host.store().getInt("Coins"), 200);
}

TEST_F(AutoplayTest, LevelsNeedTheBotAndAValidRange) {
  std::string out;
  EXPECT_EQ(runProgram({"--headless", "--levels", "1-0"}, out), 2);
  EXPECT_NE(out.find("--levels requires --autoplay"), std::string::npos) << out;
  EXPECT_EQ(runProgram({"--headless", "--autoplay", "--levels", "1-9"}, out), 2);
  EXPECT_NE(out.find("expected levels as CHAPTER-LEVEL or FROM-TO"), std::string::npos) << out;
  EXPECT_EQ(runProgram({"--autoplay", "--script", "-"}, out), 2);
  EXPECT_EQ(runProgram({"--headless", "--autoplay", "--level-limit", "0"}, out), 2);
}

}  // namespace
}  // namespace app::autoplay
