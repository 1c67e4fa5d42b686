#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/game_host.h"
#include "app/script_runner.h"
#include "platform/engine/log.h"
#include "support/campaign_state.h"
#include "support/temp_dir.h"

namespace support {

// The game on its shipped data folder, run headless in a private save and cache folder, with a
// script runner. Each startHost() is a new run on the same save folder, as launching the game
// again is; the campaign's process-wide values start and end each test at a launch's values.
class GameSceneFixture : public ::testing::Test {
 protected:
  GameSceneFixture() {
    setenv("XDG_CACHE_HOME", cache_.path().c_str(), 1);
    resetCampaignState();
  }
  ~GameSceneFixture() override {
    host_.reset();
    resetCampaignState();
    unsetenv("XDG_CACHE_HOME");
  }

  static std::filesystem::path dataDir() {
    return std::filesystem::path(COMMANDO_SOURCE_DIR) / "data";
  }

  void startHost() {
    host_.reset();
    app::HostOptions options;
    options.dataDir = dataDir();
    options.saveDir = save_.path();
    host_ = std::make_unique<app::GameHost>(options);
    engine::Log::setEcho(false);
  }

  // Runs a script; a failure fails the test with the runner's message and output.
  void run(const std::string& script) {
    std::ostringstream out;
    std::ostringstream err;
    app::ScriptRunner runner(*host_, out, err);
    EXPECT_EQ(runner.run(script), app::ScriptRunner::kPassed) << err.str() << out.str();
  }

  support::TempDir save_;
  support::TempDir cache_;
  std::unique_ptr<app::GameHost> host_;
};

}  // namespace support
