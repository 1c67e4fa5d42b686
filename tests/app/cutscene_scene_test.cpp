#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/game_host.h"
#include "app/script_runner.h"
#include "platform/engine/log.h"
#include "support/temp_dir.h"

namespace app {
namespace {

// tests/app/fixtures/cutscene_data: a Start button whose click relay plays the yard's cutscene;
// the cutscene shows a title for a second, writes a status text, and at 1 s raises a relay that
// opens the gate through its animator's trigger (each gate state shows its own sign).
class CutsceneSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CACHE_HOME", cache_.path().c_str(), 1);
    HostOptions options;
    options.dataDir =
        std::filesystem::path(COMMANDO_SOURCE_DIR) / "tests/app/fixtures/cutscene_data";
    options.saveDir = save_.path();
    host_ = std::make_unique<GameHost>(options);
    engine::Log::setEcho(false);
  }
  void TearDown() override {
    host_.reset();
    unsetenv("XDG_CACHE_HOME");
  }

  void run(const std::string& script) {
    std::ostringstream out;
    std::ostringstream err;
    ScriptRunner runner(*host_, out, err);
    EXPECT_EQ(runner.run(script), ScriptRunner::kPassed) << err.str() << out.str();
  }

  support::TempDir save_;
  support::TempDir cache_;
  std::unique_ptr<GameHost> host_;
};

TEST_F(CutsceneSceneTest, AClickPlaysTheCutsceneWhoseSignalOpensTheGate) {
  run(R"(expect-scene 0
expect-active /Cutscene/Title false
expect-active /Gate/Closed true
expect-text /Canvas/Status "waiting"
seconds 1
expect-text /Canvas/Status "waiting"
click /Canvas/Start
seconds 0.75
expect-active /Cutscene/Title true
expect-text /Canvas/Status "rolling"
expect-active /Gate/Opened false
seconds 0.5
expect-active /Gate/Opened true
expect-active /Gate/Closed false
seconds 0.5
expect-text /Canvas/Status "done"
expect-active /Cutscene/Title false
seconds 0.5
expect-active /Cutscene/Title false
expect-active /Gate/Opened true
expect-no-log "SceneEventRelay /Canvas/Start: '/Canvas/Start' has no Button to listen to"
)");
}

}  // namespace
}  // namespace app
