/*
 * Plays the flow of a level on a small mission scene: choosing the enemy group, cutscene and spawn
 * for the level number, running and skipping cutscenes, and handing control back to the player.
 * Components are wired on inactive objects and begin when a test switches these on; after that,
 * time moves only through engine frames. The level numbers and the completion and death flags are
 * global and link the parts together. The remaining tests cover single components, such as the
 * tips screen and the health button, on the same fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "camera/camera_control.h"
#include "campaign/character_movement_anim.h"
#include "campaign/disable_touch_panels.h"
#include "campaign/enable_xhair_for_no_tl_scene.h"
#include "campaign/level_handler.h"
#include "campaign/register_campaign.h"
#include "campaign/skip_btn.h"
#include "campaign/skip_cut_scene.h"
#include "campaign/timeline_manager.h"
#include "campaign/tips.h"
#include "campaign/wheel_spinner.h"
#include "enemies/health_handler.h"
#include "enemies/register_enemies.h"
#include "platform/engine/animation/animation_system.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/camera.h"
#include "platform/engine/graphics/color_grading.h"
#include "platform/engine/log.h"
#include "platform/engine/settings_store.h"
#include "platform/engine/timeline/timeline_asset.h"
#include "platform/engine/timeline/timeline_player.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/shooter/player_avatar.h"
#include "state/game_variables.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr double kFrame = 1.0 / 60.0;

// A mission scene's skeleton: the player under its root, the main camera with its rig, and the
// objects the level-flow components switch.
class LevelFlowTest : public ::testing::Test {
 protected:
  LevelFlowTest() {
    engine::Log::setEcho(false);
    engine::Log::clear();
    engine::SettingsStore::setCurrent(&store_);
    registerCampaignComponents();
    registerEnemiesComponents();
    engine::installAnimationSystems(engine_);
    auto& scene = engine_.scenes().replaceWithEmpty("mission");
    playerRoot_ = &scene.createRoot("FpsMain");
    player_ = &playerRoot_->addChild("Player").addComponent<engine::shooter::PlayerAvatar>();
    camera_ = &scene.createRoot("MainCamera");
    camera_->addComponent<engine::Camera>();
    camera_->setTag("MainCamera");
    rig_ = &camera_->addComponent<CameraControl>();
    rig_->playerObj = &player_->gameObject();
    rig_->setEnabled(false);  // placed by hand here; the rig's own follow is tested elsewhere
  }
  // The global level numbers and flags go back to their start values while the store is still
  // attached. Detaching comes last, before the member store_ is destroyed.
  ~LevelFlowTest() override {
    GameVariables::Chapter1LevelNo = 0;
    GameVariables::Chapter2LevelNo = 0;
    PlayerStats::showComplitionDialouge = false;
    PlayerStats::playerIsDead = false;
    engine::SettingsStore::setCurrent(nullptr);
  }

  GameObject& root(const std::string& name, bool active = true) {
    GameObject& object = engine_.scenes().activeScene().createRoot(name);
    object.setActive(active);
    return object;
  }
  GameObject& spot(const std::string& name, Vector3 position, float yaw) {
    GameObject& object = root(name);
    object.transform().setPosition(position);
    object.transform().setEulerAngles({0, yaw, 0});
    return object;
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine_.frame(kFrame);
    }
  }
  // Adding 0.5 rounds to the nearest frame. 1/60 has no exact binary form, so a plain cast could
  // turn 126 frames for 2.1 s into 125. Tests still leave a margin around the times they check.
  void run(double seconds) { frames(static_cast<int>(seconds / kFrame + 0.5)); }

  engine::SettingsStore store_;
  engine::Engine engine_;
  GameObject* playerRoot_ = nullptr;
  engine::shooter::PlayerAvatar* player_ = nullptr;
  GameObject* camera_ = nullptr;
  CameraControl* rig_ = nullptr;
};

class LevelHandlerTest : public LevelFlowTest {
 protected:
  // A handler for `groups` level slots, switched on as the scene enters with `flag` set.
  LevelHandler& handler(bool LevelHandler::*flag, int groups) {
    // Returned switched off, so a test can adjust the lists or the player before activation makes
    // the handler read them. The groups start hidden as well, so an active one was turned on by
    // the handler.
    GameObject& object = root("LevelHandler", false);
    auto& h = object.addComponent<LevelHandler>();
    h.*flag = true;
    h.fpsMainObj = playerRoot_;
    h.GeneralSpawnPoint = &spot("GeneralSpawn", {10, 0, 5}, 90);
    h.LastSceneSpPoint = &spot("LastSpawn", {-20, 0, 40}, 180);
    for (int slot = 0; slot < groups; ++slot) {
      h.enemies.emplace_back(&root("Enemies" + std::to_string(slot), false));
      h.cutScenes.emplace_back(&root("CutScene" + std::to_string(slot), false));
    }
    return h;
  }
  // Gives one digit per slot, so "00100" means that slot 2 alone is on. An empty handle counts as
  // off.
  static std::string active(const std::vector<engine::Handle<GameObject>>& list) {
    std::string shown;
    for (const auto& object : list) {
      shown += object.get() != nullptr && object->activeSelf() ? '1' : '0';
    }
    return shown;
  }
};

TEST_F(LevelHandlerTest, EachFlagTurnsItsLevelIntoItsSlot) {
  struct Case {
    bool LevelHandler::*flag;
    int groups;
    int chapter1;
    int chapter2;
    const char* enemies;
    const char* cutScenes;
  };
  const Case cases[] = {
      {&LevelHandler::isCh1A, 5, 2, 0, "00100", "00100"},
      {&LevelHandler::isCh1B, 2, 6, 0, "01", "01"},
      {&LevelHandler::isCh2A, 3, 0, 7, "010", "010"},  // chapter 2 level 7 in scene 6
      {&LevelHandler::isCh2B, 1, 0, 1, "1", "1"},
      {&LevelHandler::isCh2C, 5, 0, 6, "00001", "00001"},
      {&LevelHandler::isCh2C, 5, 3, 1, "00000", "00000"},  // a level the scene does not serve
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.chapter1) + "/" + std::to_string(c.chapter2));
    // A new scene removes the groups of the previous row. It also removes the player the fixture
    // made, so both player pointers are set again before the handler uses them; camera_ and rig_
    // are not renewed and must not be used in this loop.
    engine_.scenes().replaceWithEmpty("mission");
    playerRoot_ = &root("FpsMain");
    player_ = &playerRoot_->addChild("Player").addComponent<engine::shooter::PlayerAvatar>();
    GameVariables::Chapter1LevelNo = c.chapter1;
    GameVariables::Chapter2LevelNo = c.chapter2;
    LevelHandler& h = handler(c.flag, c.groups);
    h.gameObject().setActive(true);
    EXPECT_EQ(active(h.enemies), c.enemies);
    EXPECT_EQ(active(h.cutScenes), c.cutScenes);
  }
}

TEST_F(LevelHandlerTest, Chapter1Level4HasItsOwnSpawnAndNoCutscene) {
  GameVariables::Chapter1LevelNo = 4;
  LevelHandler& h = handler(&LevelHandler::isCh1A, 5);
  h.cutScenes.pop_back();  // the scene has four cutscenes for five groups
  h.gameObject().setActive(true);
  // The frames after activation show that the spawn holds: nothing that runs later moves the
  // player back or turns him away from 180 degrees.
  frames(3);
  EXPECT_EQ(active(h.enemies), "00001");
  EXPECT_EQ(active(h.cutScenes), "0000");
  EXPECT_EQ(playerRoot_->transform().position(), (Vector3{-20, 0, 40}));
  EXPECT_NEAR(playerRoot_->transform().eulerAngles().y, 180, 0.01);
}

TEST_F(LevelHandlerTest, TheSpawnFacingHoldsAndADamagedPlayerStartsHealed) {
  GameVariables::Chapter1LevelNo = 0;
  player_->hitPoints = 12;
  LevelHandler& h = handler(&LevelHandler::isCh1A, 5);
  h.gameObject().setActive(true);
  // Checked before a frame is run, so the healing belongs to the activation itself and the player
  // can't enter play with 12 hit points.
  EXPECT_EQ(player_->hitPoints, player_->maximumHitPoints);
  frames(3);
  EXPECT_EQ(playerRoot_->transform().position(), (Vector3{10, 0, 5}));
  EXPECT_NEAR(playerRoot_->transform().eulerAngles().y, 90, 0.01);
}

TEST_F(LevelHandlerTest, AnUnservedLevelStillRefillsTheHitPoints) {
  // Level 4 has no slot under this flag. No group is shown and the player stays at the origin
  // instead of going to a spawn, so the healing can't depend on a slot being found.
  GameVariables::Chapter2LevelNo = 4;
  player_->hitPoints = 1;
  LevelHandler& h = handler(&LevelHandler::isCh2A, 3);
  h.gameObject().setActive(true);
  EXPECT_EQ(active(h.enemies), "000");
  EXPECT_EQ(player_->hitPoints, player_->maximumHitPoints);
  EXPECT_EQ(playerRoot_->transform().position(), Vector3::zero());
}

// A cutscene object as the scenes have it: its timeline, the supervisor and the skip settings,
// with the gameplay camera, the interface and the completion dialogue around it.
class CutsceneTest : public LevelFlowTest {
 protected:
  // Builds everything on inactive objects, with a timeline that has a length but no tracks, so the
  // clock alone decides when it ends. Calling it again makes a second set and points the members
  // at that one. A failed ASSERT here leaves this method only, not the test that called it.
  void build(double duration, bool last) {
    std::string error;
    auto asset = engine::TimelineAsset::parse(
        "Cut" + std::to_string(duration),
        nlohmann::json{{"duration", duration}, {"tracks", nlohmann::json::array()}}, error);
    ASSERT_NE(asset, nullptr) << error;
    ui_ = &root("Ui");
    uiAnimator_ = &ui_->addComponent<engine::Animator>();
    uiMain_ = &root("UiMain", false);
    gameplayCamera_ = &root("FpsCam", false);
    dialogue_ = &root("ComplitionDialouge", false);
    spawn_ = &spot("Spawn", {3, 0, 4}, 270);
    completion_ = &root("LevelComplition", false);
    skipObject_ = &root("Skip", false);
    skipObject_->addComponent<engine::Button>();
    skip_ = &skipObject_->addComponent<skipBtn>();
    skip_->isLastLevel = last;
    skip_->LevelComplition = completion_;
    jeep_ = &root("Jeep");
    wheel_ = &jeep_->addChild("Wheel").addComponent<WheelSpinner>();
    wheel_->setEnabled(false);

    // Timeline, supervisor and skip settings share this one object, and the supervisor is also
    // told to treat it as its timeline object. Switching it on therefore starts all three
    // together, and its going inactive is how tests see that the cutscene is over.
    cutscene_ = &root("CutScene", false);
    timeline_ = &cutscene_->addComponent<engine::TimelinePlayer>();
    timeline_->setAsset(asset);
    timeline_->setPlayOnAwake(true);
    manager_ = &cutscene_->addComponent<TimelineManager>();
    manager_->fpsplayer = &player_->gameObject();
    manager_->FpsMain = playerRoot_;
    manager_->fpsCam = gameplayCamera_;
    manager_->Ui = ui_;
    manager_->TimeLineObj = cutscene_;
    manager_->UiMain = uiMain_;
    manager_->spawnPoint = spawn_;
    manager_->ComplitionDialouge = dialogue_;
    settings_ = &cutscene_->addComponent<SkipCutScene>();
    settings_->skipbtn = skipObject_;
    settings_->myPlayable = cutscene_;
    settings_->skipBtnTime = 2;
    settings_->isCh4 = true;
    settings_->jeep = {jeep_};
    settings_->isLasttimeLine = last;
    settings_->fpsMain = playerRoot_;
    settings_->generalSpawnPoint = &spot("GeneralSpawn", {-5, 0, -5}, 45);
  }
  void start() {
    cutscene_->setActive(true);
    frames(1);
  }

  GameObject* ui_ = nullptr;
  engine::Animator* uiAnimator_ = nullptr;
  GameObject* uiMain_ = nullptr;
  GameObject* gameplayCamera_ = nullptr;
  GameObject* dialogue_ = nullptr;
  GameObject* spawn_ = nullptr;
  GameObject* completion_ = nullptr;
  GameObject* skipObject_ = nullptr;
  skipBtn* skip_ = nullptr;
  GameObject* jeep_ = nullptr;
  WheelSpinner* wheel_ = nullptr;
  GameObject* cutscene_ = nullptr;
  engine::TimelinePlayer* timeline_ = nullptr;
  TimelineManager* manager_ = nullptr;
  SkipCutScene* settings_ = nullptr;
};

TEST_F(CutsceneTest, WhilePlayingTheInterfaceIsHiddenThenControlIsHandedOverAtTheSpawn) {
  // With 5 s of timeline and a skip delay of 2 s, the first run stops at about 2.1 s, just after
  // the button appears, and the second at about 5.2 s, just after the end. The player then stands
  // at the cutscene's own spawn, not at the general one.
  build(5, false);
  start();
  EXPECT_TRUE(wheel_->enabled());
  EXPECT_TRUE(uiAnimator_->getBool("Anim"));
  EXPECT_FALSE(player_->crosshairEnabled);
  EXPECT_FALSE(skipObject_->activeSelf());
  run(2.1);
  EXPECT_TRUE(skipObject_->activeSelf());  // after its delay
  run(3.1);
  EXPECT_FALSE(cutscene_->activeSelf());
  EXPECT_TRUE(player_->crosshairEnabled);
  EXPECT_TRUE(gameplayCamera_->activeSelf());
  EXPECT_TRUE(uiMain_->activeSelf());
  EXPECT_FALSE(uiAnimator_->getBool("Anim"));
  EXPECT_FALSE(wheel_->enabled());
  EXPECT_EQ(playerRoot_->transform().position(), (Vector3{3, 0, 4}));
  EXPECT_TRUE(
      engine::Log::contains("Show Complition Dialouge is True timeline must be disable now"));
}

TEST_F(CutsceneTest, SkippingLeavesTheLastThreeSecondsToPlay) {
  build(20, false);
  start();
  run(2.1);
  ASSERT_TRUE(skipObject_->activeSelf());
  frames(1);  // the button's first frame attaches it
  // The click moves the clock to 20 - 3 = 17 s instead of stopping the timeline, so the usual end
  // handling still gives control back. With 2.8 s more it is still running; another 0.4 s takes it
  // past the end.
  skipObject_->getComponent<engine::Button>()->onClick().invoke();
  EXPECT_TRUE(engine::Log::contains("Or Kitna Dabao Gay"));
  EXPECT_FALSE(skipObject_->activeSelf());
  EXPECT_NEAR(timeline_->time(), 17, 1e-6);
  run(2.8);
  EXPECT_TRUE(cutscene_->activeSelf());
  run(0.4);
  EXPECT_FALSE(cutscene_->activeSelf());
  EXPECT_TRUE(uiMain_->activeSelf());
}

TEST_F(CutsceneTest, ACutsceneThatEndsUnskippedTakesItsSkipButtonAlong) {
  // At 5 s the button is already visible and has to be hidden with the cutscene. At 1 s the
  // cutscene ends while the 2 s delay is still pending; the extra 2.5 s outlasts that delay, so a
  // button shown late would be caught.
  for (const double duration : {5.0, 1.0}) {  // after the button showed; before its delay
    SCOPED_TRACE(duration);
    build(duration, false);
    start();
    run(duration + 0.2);
    ASSERT_FALSE(cutscene_->activeSelf());
    run(2.5);
    EXPECT_FALSE(skipObject_->activeSelf());
  }
}

TEST_F(CutsceneTest, ASharedSkipButtonSkipsTheCutsceneNowPlaying) {
  build(6, false);
  start();
  run(2.1);
  frames(1);  // the button starts with the first cutscene's timeline
  run(4.0);
  ASSERT_FALSE(cutscene_->activeSelf());

  GameObject& second = root("LastCutScene", false);
  auto& secondTimeline = second.addComponent<engine::TimelinePlayer>();
  // Both cutscenes use the same 6 s asset, so a skip must land the second timeline on 6 - 3 = 3 s.
  // The button was already started by the first cutscene; if it held on to that timeline, the
  // second clock would stay near 1.1 s.
  secondTimeline.setAsset(timeline_->asset());
  secondTimeline.setPlayOnAwake(true);
  auto& secondSettings = second.addComponent<SkipCutScene>();
  secondSettings.skipbtn = skipObject_;
  secondSettings.myPlayable = &second;
  secondSettings.skipBtnTime = 1;
  second.setActive(true);
  run(1.1);
  ASSERT_TRUE(skipObject_->activeSelf());
  skipObject_->getComponent<engine::Button>()->onClick().invoke();
  EXPECT_NEAR(secondTimeline.time(), 3, 1e-6);
}

TEST_F(CutsceneTest, TheLastCutsceneOfALastLevelLeadsToTheCompletionDialogue) {
  build(10, true);
  start();
  // The flag is raised as the cutscene starts, long before the dialogue is due, and the player is
  // moved at once to the general spawn. No gameplay follows, so there is no move to the cutscene's
  // spawn at the end.
  EXPECT_TRUE(PlayerStats::showComplitionDialouge);
  EXPECT_EQ(playerRoot_->transform().position(), (Vector3{-5, 0, -5}));
  run(2.1);
  frames(1);
  skip_->StopCineEffect();
  EXPECT_TRUE(completion_->activeSelf());  // at once
  EXPECT_FALSE(dialogue_->activeSelf());
  run(3.2);
  EXPECT_TRUE(dialogue_->activeSelf());  // still follows when the timeline stops
  // Showing the dialogue uses the flag up, so it can't bring up another one later. The main
  // interface stays hidden because control is not handed back.
  EXPECT_FALSE(PlayerStats::showComplitionDialouge);
  EXPECT_FALSE(cutscene_->activeSelf());
  EXPECT_FALSE(uiMain_->activeSelf());
}

TEST_F(CutsceneTest, AReplayedLevel5GetsItsFactionSpawnerOnlyWhenTheCutsceneEnds) {
  build(4, false);
  GameObject& spawner5 = root("FracSpawn5", false);
  settings_->isch5 = true;
  settings_->FracspawnObj5 = &spawner5;
  GameVariables::SceneNumberChapter1 = 7;  // level 5 is done: a replay
  GameVariables::Chapter1LevelNo = 5;
  start();
  // The spawner has to stay off while the cutscene runs, even though the stored progress already
  // marks the level as done; 4.2 s then takes the clock past the 4 s end.
  EXPECT_FALSE(spawner5.activeSelf());
  run(4.2);
  EXPECT_TRUE(spawner5.activeSelf());
}

TEST_F(LevelFlowTest, Chapter1Level4TurnsTheCrosshairAndInterfaceOnItself) {
  // Level 3 is the counterexample: its cutscene is left to turn these on, so the component must do
  // nothing. The crosshair is reset in each pass and the canvas is new, so the passes don't affect
  // each other.
  for (const int level : {3, 4}) {
    GameVariables::Chapter1LevelNo = level;
    player_->crosshairEnabled = false;
    GameObject& ui = root("UiCanvas", false);
    GameObject& object = root("NoCutscene", false);
    auto& xhair = object.addComponent<EnableXHairForNoTLScene>();
    xhair.fpsPlayer = &player_->gameObject();
    xhair.UiCanvas = &ui;
    object.setActive(true);
    EXPECT_EQ(player_->crosshairEnabled, level == 4);
    EXPECT_EQ(ui.activeSelf(), level == 4);
  }
}

TEST_F(LevelFlowTest, TheDeathScreenMarksThePlayerDeadAndHidesTheTouchPanels) {
  GameObject& panels = root("TouchPanels");
  GameObject& screen = root("DeathScreen", false);
  screen.addComponent<DisableTouchPanels>().TouchPanels = &panels;
  screen.setActive(true);
  EXPECT_TRUE(PlayerStats::playerIsDead);
  EXPECT_FALSE(panels.activeSelf());
}

TEST_F(LevelFlowTest, TipsShowOneOfTheTipsAndTheWholePercentOfTheLoad) {
  GameObject& screen = root("Tip", false);
  auto& text = screen.addComponent<engine::Text>();
  auto& progress = root("Progress").addComponent<engine::Text>();
  auto& tips = screen.addComponent<Tips>();
  tips.gameplaytips = {"Crouch to stay unseen.", "Head shots pay double."};
  tips.progressText = &progress;
  screen.setActive(true);
  // Either tip is accepted because the choice is random. The percentage needs a frame before it is
  // written, and progressVal holds the number without the sign.
  EXPECT_TRUE(text.text() == tips.gameplaytips[0] || text.text() == tips.gameplaytips[1]);
  frames(1);
  EXPECT_EQ(progress.text(), "0%");
  EXPECT_EQ(tips.progressVal, "0");
}

TEST_F(LevelFlowTest, TheAmbientRampWrapsAtTwo) {
  GameObject& character = root("Character");
  auto& animator = character.addComponent<engine::Animator>();
  auto& anim = character.addComponent<CharacterMovementAnim>();
  anim.CharacterAnimator = &animator;
  frames(1);
  EXPECT_EQ(anim.count, 1000);  // idle until the first wait is over
  // Setting the count to 0 by hand starts the ramp without sitting through the first wait. From
  // 1.98 a single frame is enough to reach the limit of 2, and the value must restart at 0 rather
  // than carry the excess over. The later wait is random, so its length is checked as a range.
  anim.Value = 1.98f;
  anim.count = 0;
  frames(1);
  EXPECT_EQ(anim.Value, 0);
  EXPECT_EQ(anim.count, 0);
  EXPECT_TRUE(engine::Log::contains("hEre In Update"));
  run(10.1);
  EXPECT_TRUE(animator.getBool("Set"));
  EXPECT_GE(anim.RandomTime, 7);
  EXPECT_LE(anim.RandomTime, 24);
}

// A kit adds 25 hit points, and the tint follows the result: 30 becomes 55 with saturation 1,
// while 10 becomes 35, not above 40, with -50. Without a kit, or at full health, the press changes
// nothing. Below 1 hit point the kit is still taken from the stored count.
TEST_F(LevelFlowTest, AHealthKitHealsAHurtPlayerAndTintsTheWorld) {
  struct Case {
    int kits;
    float before;
    float after;
    float saturation;
    int kitsLeft;
  };
  const Case cases[] = {
      {1, 30, 55, 1, 0},         // back above 40
      {2, 10, 35, -50, 1},       // still hurt
      {1, 0.5f, 0.5f, -100, 0},  // below 1 hit point: spent without healing
      {0, 30, 30, 0, 0},         // no kit
      {3, 100, 100, 0, 3},       // at full health
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " hit points, " + std::to_string(c.kits) + " kits");
    GameVariables::HealthKit = c.kits;
    player_->hitPoints = c.before;
    GameObject& volume = root("Volume");
    auto& grading = volume.addComponent<engine::ColorGrading>();
    GameObject& button = root("HealthButton");
    button.addComponent<engine::Button>();
    auto& count = root("Count").addComponent<engine::Text>();
    auto& health = button.addComponent<HealthHandler>();
    health.ppv = &volume;
    health.healthCount = &count;
    frames(1);
    EXPECT_EQ(count.text(), std::to_string(c.kits));
    button.getComponent<engine::Button>()->onClick().invoke();
    EXPECT_EQ(player_->hitPoints, c.after);
    EXPECT_EQ(grading.saturation(), c.saturation);
    EXPECT_EQ(GameVariables::HealthKit.get(), c.kitsLeft);
    // The volume and button of this row are removed, and a frame is run, before the next row makes
    // its own, so an old handler or grading doesn't stay beside the new ones.
    engine::Destroy(volume);
    engine::Destroy(button);
    frames(1);
  }
}

}  // namespace
}  // namespace game
