/*
 * Drives the game's menu and mission scenes headless, from the splash through chapter screen,
 * armory and missions, and checks what each step shows, stores and loads. Tests feed short scripts
 * to run(), which sets stored values, loads scenes, clicks objects by path and lets time pass; C++
 * checks then read the live objects through object() and component(). The chosen level lives in
 * static GameVariables while progress lives in the store, so a test sets both where it needs them.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/script_runner.h"
#include "campaign/game_manager.h"
#include "campaign/level_selection_panel.h"
#include "campaign/start_game_rule.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/kits/app_services.h"
#include "platform/kits/local_ad_service.h"
#include "platform/kits/scene_transition.h"
#include "platform/kits/share_sheet.h"
#include "state/game_variables.h"
#include "support/game_scene_fixture.h"
#include "support/temp_dir.h"

namespace app {
namespace {

using game::GameVariables;

constexpr const char* kPanel = "/Canvas/LevelSelection";

// Levels count from 0 in the code but from 1 in the object names: levelPath(1, 4) ends in
// LevelPanelC1/Levels/Level5.
std::string levelPath(int chapter, int level) {
  return std::string(kPanel) + "/LevelPanelC" + std::to_string(chapter) + "/Levels/Level" +
         std::to_string(level + 1);
}

// The game's own scenes, run headless from a fresh store in a private save and cache folder.
class CampaignScenesTest : public support::GameSceneFixture {
 protected:
  void SetUp() override { startHost(); }

  // The chapter screen with the given store, once its tiles have been revealed.
  void openChapterScreen(const std::string& prefs) { run(prefs + "\nload-scene 2\nseconds 0.5\n"); }

  // A wrong path records a failure and hands back one shared empty object, so the caller still
  // gets a valid reference and the test goes on to report its other checks.
  engine::GameObject& object(const std::string& path) {
    engine::GameObject* found = host_->scenes().findByPath(path);
    if (found == nullptr) {
      ADD_FAILURE() << "no object at " << path;
      static engine::GameObject none("none", nullptr);
      return none;
    }
    return *found;
  }
  template <class T>
  T& component(const std::string& path) {
    T* found = object(path).getComponent<T>();
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  // An image without a sprite reads as "none", which keeps a failed comparison readable and avoids
  // following a null sprite.
  std::string spriteOf(const std::string& path) {
    const engine::SpriteRef& sprite = component<engine::Image>(path).sprite();
    return sprite != nullptr ? sprite->name : "none";
  }
};

// The two waits bracket the change: the splash is still up at 5.9 seconds, and the menu has to
// arrive within the next 0.2.
TEST_F(CampaignScenesTest, SplashShowsTheTitleForSixSecondsThenTheMainMenu) {
  run(R"(
    expect-scene 0
    expect-text /Canvas/Title "COMMANDO"
    seconds 5.9
    expect-scene 0
    until-scene 1 0.2
  )");
}

// One stored state and the chapter screen expected from it. The shown and stored chapters are
// separate because they can differ: a stored chapter 5 stays 5 while no chapter is shown.
struct LevelScreenCase {
  std::string name;
  std::string prefs;
  int shownChapter;   // 0: neither chapter filled
  int storedChapter;  // after the screen started
  int progress;       // of the shown chapter
  std::string percentage;
  float bar;
  bool chapter2Locked;  // the chapter-2 lock image and the tile's lock overlay
  std::string coins;
};

// GoogleTest finds this overload by the argument's type and prints the case name in failure
// messages, where it would otherwise dump the struct's bytes.
void PrintTo(const LevelScreenCase& c, std::ostream* out) {
  *out << c.name;
}

class LevelScreenTest : public CampaignScenesTest,
                        public ::testing::WithParamInterface<LevelScreenCase> {};

TEST_P(LevelScreenTest, ShowsTheUnlockedChapterWithTheNextLevelHighlighted) {
  const LevelScreenCase& c = GetParam();
  openChapterScreen(c.prefs);
  auto& panel = component<game::LevelSelectionPanel>(kPanel);
  EXPECT_EQ(game::LevelSelectionPanel::THIS, &panel);
  EXPECT_EQ(panel.tempChapterNo, c.shownChapter);
  EXPECT_EQ(GameVariables::ChapterNumber.get(), c.storedChapter);
  EXPECT_EQ(component<engine::Text>("/Canvas/CoinText").text(), c.coins);
  EXPECT_EQ(component<engine::Text>("/Canvas/GoldText").text(), "3");
  EXPECT_EQ(object("/Canvas/Tiles/Chapter2Lock").activeSelf(), c.chapter2Locked);
  EXPECT_EQ(object("/Canvas/Tiles/Chapter2/Lock").activeSelf(), c.chapter2Locked);
  EXPECT_EQ(component<engine::Button>("/Canvas/Tiles/Chapter2").interactable(), !c.chapter2Locked);
  EXPECT_TRUE(component<engine::Button>("/Canvas/Tiles/Chapter1").interactable());
  // An unknown chapter has no level panel, so the test stops before it builds paths from chapter
  // number 0.
  if (c.shownChapter == 0) {
    EXPECT_TRUE(engine::Log::contains("ChapterHopper: no chapter tile 4 for the stored chapter 5"));
    return;
  }

  const int levels = c.shownChapter == 1 ? 7 : 9;
  const std::string base = std::string(kPanel) + "/LevelPanelC" + std::to_string(c.shownChapter);
  for (int i = 0; i < levels; ++i) {
    const std::string level = levelPath(c.shownChapter, i);
    // The highlight sits on the tile whose index equals the progress. Progress 6 in chapter 1
    // lights Level7, while progress 9 or more in chapter 2 lights none, since its indexes end at
    // 8; every tile is then open and unlocked.
    EXPECT_EQ(spriteOf(level),
              i == c.progress ? "campaign/level_active" : "campaign/level_inactive")
        << level;
    EXPECT_EQ(component<engine::Button>(level).interactable(), i <= c.progress) << level;
    EXPECT_EQ(object(level + "/Lock").activeSelf(), i > c.progress) << level;
  }
  // The bar stops at full: progress 40 of 9 levels still reads 1.
  EXPECT_FLOAT_EQ(component<engine::Slider>(base + "/Progress").value(), c.bar);
  // The percentage is not capped and drops its fraction: 6 * 100 / 7 gives 85 and 40 * 100 / 9
  // gives 444.
  EXPECT_EQ(component<engine::Text>(base + "/ProgressText").text(), c.percentage);
  // The logged number is a whole-number division, so progress 6 of 7 logs 0 and progress 40 of 9
  // logs 4.
  EXPECT_TRUE(engine::Log::contains(std::to_string(c.progress / levels)));

  // The unlocked chapter's tile stands out and the background is that chapter's.
  const std::string tile = "/Canvas/Tiles/Chapter" + std::to_string(c.storedChapter);
  // storedChapter is the value after the screen has started, so the case that begins in chapter 1
  // with progress 7 expects chapter 2's tile enlarged and chapter 2's background.
  EXPECT_FLOAT_EQ(object(tile).transform().localScale().x, 1.1f);
  EXPECT_EQ(spriteOf("/Canvas/Background"),
            "campaign/chapter" + std::to_string(c.storedChapter) + "_bg");

  // The chapter's button moves the screen to its level panel.
  run("click /Canvas/Tiles/Chapter" + std::to_string(c.shownChapter) + "\nframes 1\n");
  EXPECT_TRUE(object(base).activeInHierarchy());
  EXPECT_FALSE(object("/Canvas/Tiles").activeInHierarchy());
  EXPECT_TRUE(object("/Canvas/BackButton").activeInHierarchy());
}

// The huge case needs more than 32 bits: 2147483647 * 100 / 9 is 23860929411, and the product
// alone overflows an int. The lambda turns each case's name into part of the test name, so names
// must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Progress, LevelScreenTest,
    ::testing::Values(
        LevelScreenCase{"FreshChapter1", "set-pref ChapterNumber int 1\nset-pref Gold int 3", 1, 1,
                        0, "Completed: 0 %", 0.0f, true, "0"},
        LevelScreenCase{"Chapter1Progress6",
                        "set-pref ChapterNumber int 1\nset-pref SceneNumberChapter1 int 6\n"
                        "set-pref Coins int 500\nset-pref Gold int 3",
                        1, 1, 6, "Completed: 85 %", 6.0f / 7.0f, true, "500"},
        LevelScreenCase{"Chapter1Progress7SwitchesToChapter2",
                        "set-pref ChapterNumber int 1\nset-pref SceneNumberChapter1 int 7\n"
                        "set-pref Gold int 3",
                        2, 2, 0, "Completed: 0 %", 0.0f, false, "0"},
        LevelScreenCase{"Chapter2Progress9",
                        "set-pref ChapterNumber int 2\nset-pref SceneNumberChapter1 int 7\n"
                        "set-pref SceneNumberChapter2 int 9\nset-pref Gold int 3",
                        2, 2, 9, "Completed: 100 %", 1.0f, false, "0"},
        LevelScreenCase{"Chapter2Progress40UnlocksAll",
                        "set-pref ChapterNumber int 2\nset-pref SceneNumberChapter2 int 40\n"
                        "set-pref Coins int -40\nset-pref Gold int 3",
                        2, 2, 40, "Completed: 444 %", 1.0f, false, "-40"},
        LevelScreenCase{"Chapter2HugeProgressIsComputedIn64Bits",
                        "set-pref ChapterNumber int 2\nset-pref SceneNumberChapter2 int "
                        "2147483647\nset-pref Gold int 3",
                        2, 2, 2147483647, "Completed: 23860929411 %", 1.0f, false, "0"},
        LevelScreenCase{"UnknownChapter5ShowsNoLevels",
                        "set-pref ChapterNumber int 5\nset-pref SceneNumberChapter1 int 3\n"
                        "set-pref Gold int 3",
                        0, 5, 0, "", 0.0f, true, "0"}),
    [](const ::testing::TestParamInfo<LevelScreenCase>& param) { return param.param.name; });

// Three clicks cover the two routes. Chapter 1's first level goes straight to its mission in scene
// 4, while its fourth level, and even the first level of chapter 2, stop at the armory in scene 3.
TEST_F(CampaignScenesTest, LevelClicksGoToTheFirstMissionOrTheArmory) {
  run(R"(
    set-pref ChapterNumber int 1
    set-pref SceneNumberChapter1 int 3
    load-scene 2
    seconds 0.5
    click /Canvas/Tiles/Chapter1
    frames 1
    click /Canvas/LevelSelection/LevelPanelC1/Levels/Level1
    until-scene 4 5
  )");
  EXPECT_EQ(GameVariables::Chapter1LevelNo, 0);
  run(R"(
    seconds 2
    load-scene 2
    seconds 0.5
    click /Canvas/Tiles/Chapter1
    frames 1
    close-ad
    click /Canvas/LevelSelection/LevelPanelC1/Levels/Level4
    until-scene 3 5
  )");
  // The button called Level4 stores index 3; the choice is kept in a static variable that the
  // armory's start rule reads later.
  EXPECT_EQ(GameVariables::Chapter1LevelNo, 3);
  run(R"(
    seconds 2
    close-ad
    set-pref ChapterNumber int 2
    set-pref SceneNumberChapter1 int 7
    set-pref SceneNumberChapter2 int 9
    load-scene 2
    seconds 0.5
    click /Canvas/Tiles/Chapter2
    frames 1
    click /Canvas/LevelSelection/LevelPanelC2/Levels/Level1
    until-scene 3 5
  )");
  EXPECT_EQ(GameVariables::Chapter2LevelNo, 0);
}

// The four seconds after each message let the toast disappear, so the second text cannot be
// confused with the first, and the last check sees it gone. The back button then returns from the
// level panel to the chapter tiles inside scene 2.
TEST_F(CampaignScenesTest, LockedEntriesShowToasts) {
  run(R"(
    set-pref ChapterNumber int 1
    load-scene 2
    seconds 0.5
    click /Canvas/Tiles/Chapter2Lock
    frames 1
    expect-text /ToastOverlay/Toast/Text "You need To Play The Previous Chapters First"
    seconds 4
    click /Canvas/Tiles/Chapter1
    frames 1
    close-ad
    click /Canvas/LevelSelection/LevelPanelC1/Levels/Level2/Lock
    frames 1
    expect-text /ToastOverlay/Toast/Text "You need To Play The Previous Levels First"
    seconds 4
    expect-active /ToastOverlay/Toast false
    click /Canvas/BackButton
    frames 2
    expect-scene 2
    expect-active /Canvas/Tiles true
  )");
}

TEST_F(CampaignScenesTest, CompletingAdvancesTheProgressAndReplayingDoesNot) {
  // The armory's continue button starts the chosen level by the start-game rule.
  const auto playFromArmory = [this] {
    run("until-scene 3 5\nseconds 2\n");
    EXPECT_TRUE(game::StartGameRule::startChosenLevel());
    // Calling the result screen's continue handler directly completes the level without playing
    // it, and the game returns to the chapter screen.
    run("until-scene 4 5\nseconds 2\n"
        "call /Mission/Screens/Result/Window/Buttons/Continue NextLevel.ChangeScene\n"
        "until-scene 2 5\nseconds 2\n");
  };
  run(R"(
    set-pref ChapterNumber int 1
    set-pref SceneNumberChapter1 int 3
    load-scene 2
    seconds 0.5
    click /Canvas/Tiles/Chapter1
    frames 1
    click /Canvas/LevelSelection/LevelPanelC1/Levels/Level4
  )");
  playFromArmory();
  // Completing the level at the stored progress moves both values from 3 to 4, which opens Level5
  // and leaves Level6 locked.
  EXPECT_EQ(GameVariables::Chapter1LevelNo, 4) << "completing level 3 chose level 4";
  // The completion's rewarded video comes up on the chapter screen.
  run(R"(
    close-ad
    expect-pref SceneNumberChapter1 4
    click /Canvas/Tiles/Chapter1
    frames 1
    close-ad
    expect-interactable /Canvas/LevelSelection/LevelPanelC1/Levels/Level5 true
    expect-active /Canvas/LevelSelection/LevelPanelC1/Levels/Level5/Lock false
    expect-active /Canvas/LevelSelection/LevelPanelC1/Levels/Level6/Lock true
    click /Canvas/LevelSelection/LevelPanelC1/Levels/Level2
  )");
  playFromArmory();
  // Level2 is index 1, below the progress of 4. Replaying it leaves the progress alone and the
  // choice at 1, so Level5 keeps the highlight.
  run("expect-pref SceneNumberChapter1 4\n");
  EXPECT_EQ(GameVariables::Chapter1LevelNo, 1);
  EXPECT_EQ(spriteOf(levelPath(1, 4)), "campaign/level_active");
}

class StartGameTest : public CampaignScenesTest, public ::testing::WithParamInterface<int> {};

// The parameter is the level's index in chapter 2. It is set before the armory loads, as a click
// on the chapter screen would have done, and the rule has to map it to scene 6.
TEST_P(StartGameTest, Chapter2LevelsStartInTheDesertBase) {
  GameVariables::Chapter2LevelNo = GetParam();
  run("set-pref ChapterNumber int 2\nload-scene 3\n");
  EXPECT_EQ(game::StartGameRule::chosenScene(), 6);
  EXPECT_TRUE(game::StartGameRule::startChosenLevel());
  run("until-scene 6 5\n");
}

INSTANTIATE_TEST_SUITE_P(Levels0And7And8, StartGameTest, ::testing::Values(0, 7, 8));

// Chapter 2's indexes end at 8, so 9 is the first one without a scene. The three seconds would
// give a delayed load time to show itself.
TEST_F(CampaignScenesTest, ALevelOutsideTheMapLoadsNothing) {
  GameVariables::Chapter2LevelNo = 9;
  run("set-pref ChapterNumber int 2\nload-scene 3\n");
  EXPECT_FALSE(game::StartGameRule::startChosenLevel());
  run(R"(
    seconds 3
    expect-scene 3
    expect-log "Start game: chapter 2 level 9 has no mission scene; nothing loaded"
  )");
  EXPECT_FALSE(engine::SceneTransition::instance().isLoading());
}

TEST_F(CampaignScenesTest, PauseRestartReloadsTheSameMissionScene) {
  GameVariables::Chapter2LevelNo = 7;
  run("set-pref ChapterNumber int 2\nload-scene 6\n");
  // The scene number is 6 before and after a restart, so it cannot prove a reload. The handle can:
  // it becomes empty when the old mission object is destroyed, where a plain pointer would dangle.
  const engine::Handle<engine::GameObject> before = &object("/Mission");
  run(R"(
    seconds 2.5
    click /Mission/Screens/Cutscene/Skip
    seconds 3.2
    click /Mission/UiMain/HUD/PauseButton
    frames 1
    click /Mission/UiMain/HUD/PausePanel/Window/Restart
    seconds 3
    expect-scene 6
  )");
  EXPECT_FALSE(before) << "the scene was loaded again";
  // A restart keeps the chosen level and does not count as completing it, so the stored progress
  // stays 0.
  EXPECT_EQ(GameVariables::Chapter2LevelNo, 7);
  EXPECT_EQ(GameVariables::SceneNumberChapter2.get(), 0);
  // The restart shows an interstitial over the level; its player closes it.
  run(R"(
    close-ad
    seconds 2.5
    click /Mission/Screens/Cutscene/Skip
    seconds 3.2
    click /Mission/UiMain/HUD/PauseButton
    frames 1
    click /Mission/UiMain/HUD/PausePanel/Window/Home
    until-scene 1 5
    seconds 2
  )");
}

TEST_F(CampaignScenesTest, LoadingTextCountsUpWhileTheLoadingScreenIsUp) {
  run("load-scene 5\ncall /Mission/Systems GameManager.Home\n");
  // These references are used across the change from scene 5 to scene 1, which works only because
  // the transition's objects outlive the scene being replaced.
  const engine::GameObject& screen = object("/SceneTransition/LoadingScreen");
  const engine::Text& text = component<engine::Text>("/SceneTransition/LoadingScreen/LoadingText");
  const engine::SceneTransition& transition = engine::SceneTransition::instance();
  std::vector<std::string> seen;
  // The limit of 300 frames ends the loop if a transition never finishes; the scene check after it
  // then fails. Text is collected only on frames where the loading screen is up.
  for (int frame = 0; frame < 300 && transition.isLoading(); ++frame) {
    host_->frame();
    if (screen.activeInHierarchy()) {
      seen.push_back(text.text());
    }
  }
  EXPECT_EQ(host_->scenes().activeBuildIndex(), 1);
  // Seven samples are needed: six for the count from 0% to 100%, which also keeps begin() + 6 in
  // range, and one to show that the text then stays at 100%.
  ASSERT_GE(seen.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 6),
            (std::vector<std::string>{"0%", "20%", "40%", "60%", "80%", "100%"}));
  for (std::size_t i = 6; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i], "100%") << "frame " << i;
  }
}

// Leaving is delayed: after 10 frames the mission is still up without a loading screen, and 20
// frames later the screen covers it.
TEST_F(CampaignScenesTest, HomeGoesThroughTheLoadingScreenToTheMainMenu) {
  run(R"(
    load-scene 4
    call /Mission/Systems GameManager.Home
    frames 10
    expect-scene 4
    expect-active /SceneTransition/LoadingScreen false
    frames 20
    expect-active /SceneTransition/LoadingScreen true
    until-scene 1 5
  )");
}

// The flag is read before another frame runs, so the click itself must set it. One frame is then
// enough to reach the armory, which leaves no time for a loading screen.
TEST_F(CampaignScenesTest, TheMenusArmoryButtonMarksTheVisitAndLoadsTheArmoryDirectly) {
  run("load-scene 1\nclick /Canvas/Menu/Armory\n");
  EXPECT_TRUE(GameVariables::HomeCheck);
  run("frames 1\nexpect-scene 3\n");
}

// The run starts at the splash, so the first wait allows 7 seconds for its six. The banner's state
// is read from the ad service, not from an object in the scene.
TEST_F(CampaignScenesTest, BannerShowsOnTheChapterScreenAndGoesInAMission) {
  engine::LocalAdService& ads = host_->services().ads();
  run(R"(
    until-scene 1 7
    seconds 2
    click /Canvas/Menu/Start
    until-scene 2 2
    seconds 1
    expect-log "Requesting Banner Ad."
  )");
  EXPECT_TRUE(ads.screen().bannerVisible);
  run(R"(
    close-ad
    click /Canvas/Tiles/Chapter1
    frames 1
    click /Canvas/LevelSelection/LevelPanelC1/Levels/Level1
    until-scene 4 5
    seconds 1
  )");
  EXPECT_FALSE(ads.screen().bannerVisible);
}

TEST_F(CampaignScenesTest, ShareWritesTheIconToOneCacheFileAndSharesTheIdentifier) {
  run("load-scene 2\n");
  engine::RecordingShareSheet sheet(cache_.path());
  // The service keeps a pointer to this local sheet, so the host's own sheet has to be put back
  // before the test ends.
  engine::AppServices::setShareSheet(&sheet);
  auto& manager = component<game::GameManager>("/GameManager");
  manager.ShareUS();
  manager.ShareUS();
  engine::AppServices::setShareSheet(&host_->services().shareSheet());

  const std::filesystem::path file = host_->paths().cacheDir() / "shared img.png";
  // Both shares must be recorded, yet both name the same file, because the second picture
  // overwrites the first.
  ASSERT_EQ(sheet.shares().size(), 2u);
  for (const engine::ShareRequest& share : sheet.shares()) {
    EXPECT_EQ(share.text(), "Get Your Game Now From com.commando.game");
    ASSERT_EQ(share.attachments().size(), 1u);
    EXPECT_EQ(share.attachments()[0].path, file);
    EXPECT_EQ(share.attachments()[0].mimeType, "");
  }
  std::ifstream png(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>()};
  // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  std::size_t pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(host_->paths().cacheDir())) {
    pictures += entry.path().extension() == ".png" ? 1 : 0;
  }
  EXPECT_EQ(pictures, 1u) << "the second share replaced the first picture";
}

}  // namespace
}  // namespace app
