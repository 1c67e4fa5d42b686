/*
 * Plays a small game from scene files on disk and checks that the loader of the first scene stays
 * in charge through two later loads. The fixture writes three JSON scenes to a temporary folder, a
 * JsonSceneSource hands them to the engine, and the test steps frames by hand until each
 * transition is over. The loader and its loading screen are looked up once in the persistent
 * scene, and the same pointers are used until the end, so the test also depends on those objects
 * outliving the scene they came from.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kit_test_support.h"
#include "platform/engine/component_class.h"
#include "platform/engine/scene_file/json_scene_source.h"
#include "platform/kits/register_kits.h"
#include "platform/kits/scene_transition.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Scenes as the game ships them: the first carries the loader with its loading screen, and a
// later one carries another copy that has to give way.
class SceneFileScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
    registerKitComponents();
    write("0_Splash.json", R"({"name": "Splash", "objects": [
      {"name": "Loader", "components": [{"type": "SceneTransition"}],
       "children": [{"name": "LoadingScreen", "children": [{"name": "Bar"}]}]}]})");
    write("1_Menu.json", R"({"name": "Menu", "objects": [
      {"name": "Loader", "components": [{"type": "SceneTransition"}]},
      {"name": "StartButton"}]})");
    write("2_Chapter.json", R"({"name": "Chapter", "objects": [{"name": "Tiles"}]})");
  }

  // Creates the folder on each call, because an ofstream does not create missing directories and
  // would write nothing.
  void write(const std::string& name, const std::string& text) {
    fs::create_directories(folder_.path() / "scenes");
    std::ofstream(folder_.path() / "scenes" / name) << text;
  }

  // Stops after 600 frames, so a transition that hangs fails the assertion instead of looping
  // forever. The assertion leaves only this helper, not the test that called it.
  void runToEnd(Engine& engine, SceneTransition& transition) {
    for (int i = 0; i < 600 && transition.isLoading(); ++i) {
      engine.frame(kits_test::kFrame);
    }
    ASSERT_FALSE(transition.isLoading());
  }

  support::TempDir folder_{"kits"};
};

TEST_F(SceneFileScenarioTest, TheLoaderOfTheFirstSceneCarriesTheGameThroughLaterScenes) {
  Engine engine;
  JsonSceneSource source(folder_.path());
  engine.scenes().setSource(&source);
  engine.scenes().setBlockingAsyncLoads(true);
  engine.scenes().loadScene(0);
  engine.frame(kits_test::kFrame);

  SceneTransition* loader = SceneTransition::existing();
  ASSERT_NE(loader, nullptr);
  // Fade out, fade in and minimum loading time, 0.3 s together, so the frame limits below are not
  // what ends the loops.
  loader->setTiming({0.05f, 0.05f, 0.2f});
  GameObject* bar = engine.scenes().persistentScene().findByPath("/Loader/LoadingScreen/Bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->activeInHierarchy());

  // A button reaches the loader through its class's operation, as scene bindings do.
  const Operation* load =
      ComponentRegistry::instance().find("SceneTransition")->findOperation("LoadScene");
  ASSERT_NE(load, nullptr);
  OperationArgument menu;
  menu.kind = OperationArgument::Kind::Int;
  menu.intValue = 1;
  load->call(*loader, menu);
  // The bar is sampled after each frame because it is visible only in the middle of a transition:
  // hidden before the load and hidden again after it.
  bool barShown = false;
  for (int i = 0; i < 600 && loader->isLoading(); ++i) {
    engine.frame(kits_test::kFrame);
    barShown = barShown || bar->activeInHierarchy();
  }
  EXPECT_TRUE(barShown);
  EXPECT_EQ(engine.scenes().activeBuildIndex(), 1);
  EXPECT_EQ(SceneTransition::existing(), loader);
  // Scene 1 brings its own Loader, which must be gone. The StartButton check shows that the scene
  // really was loaded, so the missing Loader is not just the result of an empty scene.
  EXPECT_EQ(engine.scenes().activeScene().findByPath("/Loader"), nullptr);
  EXPECT_NE(engine.scenes().activeScene().findByPath("/StartButton"), nullptr);

  loader->LoadScene(2);
  runToEnd(engine, *loader);
  EXPECT_EQ(engine.scenes().activeScene().name(), "Chapter");
  EXPECT_EQ(loader->Progress(), 1.0f);
  // The log was cleared in SetUp, so this covers the whole run; a line above Info level fails the
  // test and prints its text.
  for (const LogLine& line : Log::lines()) {
    EXPECT_EQ(line.level, LogLevel::Info) << line.text;
  }
}

}  // namespace
}  // namespace engine
