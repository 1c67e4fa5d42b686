/*
 * Starts a host on a small fixture data folder and checks one prefab instance in three ways: in
 * the dumped text, through script commands, and on the live objects. The fixture builds its own
 * host, with temporary folders for saves and cache. Its run helper fails the test if a script does
 * not pass, and otherwise returns the printed text.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/script_runner.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/rect_transform.h"
#include "support/temp_dir.h"

namespace app {
namespace {

// tests/app/fixtures/prefab_data: a Canvas holding one instance of the HUD-like prefab Hud
// (Health, Ammo, Crosshair and a nested HudButton Pause whose label the prefab already
// changes). The scene moves Health, hides Crosshair, wires Pause to Health's text, relabels it,
// adds Score and removes Ammo.
class PrefabSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the host is built, so that a cache path looked up during its start already leads
    // to the temporary folder. The final 1 overwrites a value inherited from the environment.
    setenv("XDG_CACHE_HOME", cache_.path().c_str(), 1);
    HostOptions options;
    options.dataDir = std::filesystem::path(COMMANDO_SOURCE_DIR) / "tests/app/fixtures/prefab_data";
    options.saveDir = save_.path();
    host_ = std::make_unique<GameHost>(options);
    engine::Log::setEcho(false);
  }
  void TearDown() override {
    // The host goes first, while the variable is still set and both temporary folders still exist.
    host_.reset();
    unsetenv("XDG_CACHE_HOME");
  }

  // Runs a script and gives what it printed.
  std::string run(const std::string& script) {
    std::ostringstream out;
    std::ostringstream err;
    ScriptRunner runner(*host_, out, err);
    EXPECT_EQ(runner.run(script), ScriptRunner::kPassed) << err.str() << out.str();
    return out.str();
  }

  support::TempDir save_;
  support::TempDir cache_;
  std::unique_ptr<GameHost> host_;
};

TEST_F(PrefabSceneTest, AnInstanceShowsItsOverridesAdditionsAndRemovals) {
  const std::string dump = run("dump-object /Canvas/Hud\n");
  std::vector<std::string> objects;
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    // Object lines start with their path and component lines are indented, so this keeps the
    // objects only.
    if (line.starts_with('/')) {
      objects.push_back(line);
    }
  }
  // Order counts here: a child follows its parent, and the added Score comes after the children
  // from the prefab. The removed Ammo must not appear at all.
  EXPECT_EQ(
      objects,
      (std::vector<std::string>{
          "/Canvas/Hud  active  position (0, 0, 0)  rotation (0, 0, 0)  scale (1, 1, 1)",
          "/Canvas/Hud/Health  active  position (4, 5, 0)  rotation (0, 0, 0)  scale (1, 1, 1)",
          "/Canvas/Hud/Crosshair  inactive  position (0, 0, 0)  rotation (0, 0, 0)  scale (1, "
          "1, 1)",
          "/Canvas/Hud/Pause  active  position (0, 0, 0)  rotation (0, 0, 0)  scale (1, 1, 1)",
          "/Canvas/Hud/Pause/Label  active  position (0, 0, 0)  rotation (0, 0, 0)  scale (1, "
          "1, 1)",
          "/Canvas/Hud/Score  active  position (0, 0, 0)  rotation (0, 0, 0)  scale (1, 1, 1)"}))
      << dump;
  // These are searched for in the whole dump, without tying a field to its object; the script
  // below checks the texts by path.
  for (const char* field : {"anchoredPosition [-400, 250]", "anchoredPosition [560, -300]",
                            "text \"Pause\"", "text \"0\""}) {
    EXPECT_NE(dump.find(field), std::string::npos) << field << "\n" << dump;
  }

  // The click comes near the end because it changes the text of Health, which is first checked as
  // "100".
  run(R"(expect-scene 0
expect-text /Canvas/Hud/Health "100"
expect-active /Canvas/Hud/Health true
expect-active /Canvas/Hud/Crosshair false
expect-text /Canvas/Hud/Score "0"
expect-text /Canvas/Hud/Pause/Label "Pause"
click /Canvas/Hud/Pause
expect-text /Canvas/Hud/Health "paused"
)");
  engine::GameObject* hud = host_->scenes().findByPath("/Canvas/Hud");
  ASSERT_NE(hud, nullptr);
  std::vector<std::string> children;
  for (const auto& child : hud->children()) {
    children.push_back(child->name());
  }
  // Only direct children are listed, so the Label under Pause is absent.
  EXPECT_EQ(children, (std::vector<std::string>{"Health", "Crosshair", "Pause", "Score"}));
  engine::GameObject& health = *host_->scenes().findByPath("/Canvas/Hud/Health");
  // The scene sets both positions on Health, and neither may overwrite the other: the transform
  // keeps (4, 5, 0) while the anchored position is (-400, 250).
  EXPECT_EQ(health.transform().localPosition(), engine::Vector3(4, 5, 0));
  EXPECT_EQ(health.getComponent<engine::RectTransform>()->anchoredPosition(),
            engine::Vector2(-400, 250));
  // Stricter than a check for errors: a mere warning logged while loading or running fails too.
  for (const engine::LogLine& line : engine::Log::lines()) {
    EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
  }
}

}  // namespace
}  // namespace app
