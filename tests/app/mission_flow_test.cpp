#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/game_host.h"
#include "app/script_runner.h"
#include "campaign/enemey_counter.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "state/game_variables.h"
#include "support/temp_dir.h"

namespace app {
namespace {

// tests/app/fixtures/mission_data: a mission scene serving chapter 1 levels 5 and 6 with the
// game's level flow wired in data: the level handler, a kill counter, an opening cutscene with
// its supervisor, skip settings and a timeline that moves the camera and starts the dialogue box
// through a signal.
class MissionFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CACHE_HOME", cache_.path().c_str(), 1);
    game::GameVariables::Chapter1LevelNo = 5;
    HostOptions options;
    options.dataDir =
        std::filesystem::path(COMMANDO_SOURCE_DIR) / "tests/app/fixtures/mission_data";
    options.saveDir = save_.path();
    host_ = std::make_unique<GameHost>(options);
    engine::Log::setEcho(false);
  }
  void TearDown() override {
    host_.reset();
    game::GameVariables::Chapter1LevelNo = 0;
    game::PlayerStats::showComplitionDialouge = false;
    unsetenv("XDG_CACHE_HOME");
  }

  void run(const std::string& script) {
    std::ostringstream out;
    std::ostringstream err;
    ScriptRunner runner(*host_, out, err);
    EXPECT_EQ(runner.run(script), ScriptRunner::kPassed) << err.str() << out.str();
  }
  engine::GameObject* find(const std::string& path) { return host_->scenes().findByPath(path); }

  support::TempDir save_;
  support::TempDir cache_;
  std::unique_ptr<GameHost> host_;
};

TEST_F(MissionFlowTest, TheLevelsCutsceneTellsItsStoryAndHandsOverAtTheSpawn) {
  run(R"(
    expect-active /Enemies0 true
    expect-active /Enemies1 false
    expect-active /CutScene0 true
    expect-active /CutScene1 false
    expect-text /Hud/Tally "0/6"
    expect-field /FpsMain/Player PlayerAvatar.hitPoints 100
    frames 2
    expect-field /FpsMain/Player PlayerAvatar.crosshairEnabled false
    expect-active /Hud/Skip false
    seconds 0.5
    expect-sound sfx_click
    seconds 0.6
    expect-active /Hud/Skip true
    expect-text /Hud/Dialogue/Message "The outpost is quiet. Too quiet."
    click /Hud/Dialogue
    seconds 0.2
    expect-text /Hud/Dialogue/Message "Move in."
    click /Hud/Skip
    expect-active /Hud/Skip false
    seconds 2.5
    expect-active /CutScene0 true
    expect-active /Hud/UiMain false
    seconds 0.7
    expect-active /CutScene0 false
    expect-active /Hud/UiMain true
    expect-field /FpsMain/Player PlayerAvatar.crosshairEnabled true
    expect-log "Or Kitna Dabao Gay"
    expect-log "Show Complition Dialouge is True timeline must be disable now"
  )");
  engine::GameObject* player = find("/FpsMain");
  ASSERT_NE(player, nullptr);
  const engine::Vector3 at = player->transform().position();
  EXPECT_NEAR(at.x, 4, 1e-4);
  EXPECT_NEAR(at.z, 6, 1e-4);
  EXPECT_NEAR(player->transform().eulerAngles().y, 90, 0.01);
  // The camera was carried to the timeline's last key and left there.
  engine::GameObject* camera = find("/MainCamera");
  ASSERT_NE(camera, nullptr);
  EXPECT_NEAR(camera->transform().position().x, 6, 1e-3);
}

}  // namespace
}  // namespace app
