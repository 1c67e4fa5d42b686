/*
 * Tests the script commands that inspect and drive scene objects: operations called by name, field
 * checks, subtree dumps, and checks of sounds and opened addresses. Scripts that should pass go
 * through the fixture's run, while those whose output or failure text matters go through
 * runKeeping. The expected values are those of the shipped main menu, so editing that scene or the
 * readable fields of its components can require changes here.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "platform/kits/app_services.h"
#include "platform/kits/kit_settings.h"
#include "platform/kits/url_opener.h"
#include "support/game_scene_fixture.h"

namespace app {
namespace {

// The runner's object query commands on the shipped main menu, with a recorder in place of the
// address opener.
class ObjectQueryCommandsTest : public support::GameSceneFixture {
 protected:
  void SetUp() override {
    startHost();
    // Set after the host has started, so it replaces any opener installed during the start.
    engine::AppServices::setOpener(&opener_);
    run("load-scene 1\nseconds 0.5");
  }
  void TearDown() override {
    // The services hold the address of a fixture member, which must be withdrawn before the
    // fixture is destroyed. An opener that something else has set meanwhile is left in place.
    if (engine::AppServices::opener() == &opener_) {
      engine::AppServices::setOpener(nullptr);
    }
  }

  // The exit status, with the runner's output and messages kept.
  int runKeeping(const std::string& script) {
    // Both streams are emptied first, so a test can compare one script's whole output. Each call
    // gets a new runner and counts script lines from 1 again, but the host is shared, so scene
    // changes carry over from call to call.
    out_.str("");
    err_.str("");
    ScriptRunner runner(*host_, out_, err_);
    return runner.run(script);
  }

  engine::RecordingUrlOpener opener_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(ObjectQueryCommandsTest, CallRunsARegisteredOperationWithItsArgument) {
  // The slider is checked at both ends: setting 0.25 must change its value and also reach the
  // stored Music preference.
  run(R"(
    expect-active /Canvas/SettingsPanel false
    call /Canvas UIManager.SettingsButton
    expect-active /Canvas/SettingsPanel true
    call /Canvas/SettingsPanel/Window/MusicSlider Slider.set_value 0.25
    expect-field /Canvas/SettingsPanel/Window/MusicSlider Slider.value 0.25
    expect-pref Music 0.25
  )");
}

TEST_F(ObjectQueryCommandsTest, FieldsReadBackInTheFormScenesWriteThem) {
  // Lists are compared by value, not by spacing: [1,1,1,1] matches what a dump prints as [1, 1, 1,
  // 1]. A reference to another object, as in the last line, reads back as that object's path.
  run(R"(
    expect-field /Canvas/Counters/Coins/CoinText Text.text 500
    expect-field /Canvas/Counters/Coins/CoinText Text.fontSize 30
    expect-field /Canvas/Counters/Coins/CoinText Text.alignment MiddleLeft
    expect-field /Canvas/Counters/Coins/Icon Image.sprite menu_coin
    expect-field /Canvas/Counters/Coins/Icon Image.color [1,1,1,1]
    expect-field /Canvas/Counters/Gold/Add Button.interactable true
    expect-field /Canvas/Counters/Gold/Add RectTransform.sizeDelta [48,48]
    expect-field /SoundManager AudioSource.playing true
    expect-field /Canvas UIManager.CoinText /Canvas/Counters/Coins/CoinText
  )");
}

TEST_F(ObjectQueryCommandsTest, DumpObjectShowsTheSubtreeWithItsReadableFields) {
  ASSERT_EQ(runKeeping("dump-object /Canvas/Counters/Gold/Add"), ScriptRunner::kPassed)
      << err_.str();
  // The whole text is compared: a line for the object with its state and transform, an indented
  // line for each component, then the child in the same form. A new readable field on one of these
  // components therefore changes the expected text.
  EXPECT_EQ(out_.str(),
            "/Canvas/Counters/Gold/Add  active  position (0, 0, 0)  rotation (0, 0, 0)  scale "
            "(1, 1, 1)\n"
            "  RectTransform: anchorMin [0.5, 0.5], anchorMax [0.5, 0.5], pivot [0.5, 0.5], "
            "anchoredPosition [95, 0], sizeDelta [48, 48]\n"
            "  Image: color [1, 1, 1, 1], raycastTarget true, sprite \"menu_button_gold\", "
            "fillAmount 1, fillMethod \"None\", fillOrigin 0, fillClockwise true, preserveAspect "
            "false\n"
            "  Button: interactable true\n"
            "/Canvas/Counters/Gold/Add/Label  active  position (0, 0, 0)  rotation (0, 0, 0)  "
            "scale (1, 1, 1)\n"
            "  RectTransform: anchorMin [0, 0], anchorMax [1, 1], pivot [0.5, 0.5], "
            "anchoredPosition [0, 0], sizeDelta [0, 0]\n"
            "  Text: color [1, 1, 1, 1], raycastTarget false, text \"+\", fontSize 32, alignment "
            "\"MiddleCenter\", wrap true\n");
  ASSERT_EQ(runKeeping("dump-object /MusicHandler"), ScriptRunner::kPassed) << err_.str();
  // Only the start and end of the source's line are matched, which leaves the clip's name open.
  EXPECT_NE(out_.str().find("  AudioSource: clip "), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find(", playing false, time 0\n"), std::string::npos) << out_.str();
}

TEST_F(ObjectQueryCommandsTest, SoundChecksSeeWhatStartedSinceTheLastCheck) {
  // Each sound check closes the window it looked at. The opening sound satisfies expect-sound
  // once, so the expect-no-sound right after it passes although the sound did start earlier.
  run(R"(
    expect-no-sound sfx_popup_open
    call /Canvas UIManager.SettingsButton
    expect-sound sfx_popup_open
    expect-no-sound sfx_popup_open
    call /Canvas UIManager.SettingsCloseBtn
    seconds 1.1
    expect-sound sfx_popup_close
    expect-no-sound sfx_popup_open
  )");
}

TEST_F(ObjectQueryCommandsTest, OpenedAddressesAreCheckedOnceEach) {
  // Read from the active settings, so the test follows a changed address. Quoting keeps it a
  // single script argument.
  const std::string address = engine::KitSettings::active().links.privacyPolicyAddress;
  run("click /Canvas/Side/Privacy\nexpect-opened " + quoteArgument(address));
  // The check in the script above has used up the one opening, so the same check now fails, even
  // from a new runner.
  EXPECT_EQ(runKeeping("expect-opened " + quoteArgument(address)), ScriptRunner::kFailed);
  EXPECT_EQ(err_.str(), "script:1: expect-opened " + quoteArgument(address) + ": expected " +
                            quoteArgument(address) +
                            " to be opened since the last check, found no address opened\n");
}

TEST_F(ObjectQueryCommandsTest, FailuresSayWhatWasExpectedAndWhatWasFound) {
  struct FailureCase {
    std::string script;
    // The complete message without its final newline, which the loop adds.
    std::string error;
  };
  // The cases share one host and run in this order. The sfx_warning case expects that no sound has
  // started, so the rejected calls before it must have had no effect. The last case really clicks
  // Settings, so a case added after it would start from a changed menu. Messages repeat the
  // expected value as the script wrote it but print the found one in dump form, hence 501 against
  // "500". The lists of fields and operations must match in full, so adding an operation to
  // UIManager changes its case.
  const std::vector<FailureCase> cases{
      {"expect-field /Canvas/Counters/Coins/CoinText Text.text 501",
       "script:1: expect-field /Canvas/Counters/Coins/CoinText Text.text 501: expected Text.text "
       "of /Canvas/Counters/Coins/CoinText to be 501, found \"500\""},
      {"expect-field /Canvas/Counters/Coins/Icon Image.color [1,0,1,1]",
       "script:1: expect-field /Canvas/Counters/Coins/Icon Image.color [1,0,1,1]: expected "
       "Image.color of /Canvas/Counters/Coins/Icon to be [1,0,1,1], found [1, 1, 1, 1]"},
      {"expect-field /Canvas/Counters/Coins/CoinText Text.size 3",
       "script:1: expect-field /Canvas/Counters/Coins/CoinText Text.size 3: expected a readable "
       "field size of Text, found only color, raycastTarget, text, fontSize, alignment, wrap"},
      {"expect-field /Canvas/Counters/Coins/CoinText Image.sprite x",
       "script:1: expect-field /Canvas/Counters/Coins/CoinText Image.sprite x: expected a Image "
       "on /Canvas/Counters/Coins/CoinText, found only RectTransform, Text"},
      {"call /Canvas UIManager.Fly",
       "script:1: call /Canvas UIManager.Fly: expected an operation Fly of UIManager, found "
       "only UpdateCoinStats, StartButton, SettingsButton, SettingsCloseBtn, closeSettings, "
       "ExitButton, ExitCloseBtn, ExitClose, ExitGame, Shop, ShopCloseButton, ShopClose, "
       "IngameShop, IngameShopCloseButton, IngameShopClose, RateUS, LaterClick, LaterClose, "
       "ShareUS, PrivacyPolicy"},
      {"call /Canvas/SettingsPanel/Window/MusicSlider Slider.set_value",
       "script:1: call /Canvas/SettingsPanel/Window/MusicSlider Slider.set_value: expected a "
       "number for Slider.set_value, found no argument"},
      {"call /Canvas/SettingsPanel/Window/MusicSlider Slider.set_value loud",
       "script:1: call /Canvas/SettingsPanel/Window/MusicSlider Slider.set_value loud: expected "
       "a number for Slider.set_value, found \"loud\""},
      {"call /Canvas UIManager.SettingsButton 3",
       "script:1: call /Canvas UIManager.SettingsButton 3: expected no argument for "
       "UIManager.SettingsButton, found \"3\""},
      {"call /Nowhere UIManager.SettingsButton",
       "script:1: call /Nowhere UIManager.SettingsButton: expected an object at /Nowhere, found "
       "none (the scene's roots are /FirstRun, /Analytics, /AdsController, /GameManager, /Canvas)"},
      {"expect-sound sfx_warning",
       "script:1: expect-sound sfx_warning: expected the sound \"sfx_warning\" to start since "
       "the last sound check, found no sound started"},
      {"click /Canvas/Menu/Settings\nexpect-no-sound sfx_popup_open",
       "script:2: expect-no-sound sfx_popup_open: expected no start of the sound "
       "\"sfx_popup_open\" since the last sound check, found it started once"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(runKeeping(c.script), ScriptRunner::kFailed);
    // Comparing the whole stream also shows that nothing else was reported.
    EXPECT_EQ(err_.str(), c.error + "\n");
  }
}

TEST_F(ObjectQueryCommandsTest, AMemberWithoutItsClassFailsBeforeAnythingRuns) {
  EXPECT_EQ(runKeeping("click /Canvas/Menu/Settings\ncall /Canvas SettingsButton"),
            ScriptRunner::kFailed);
  EXPECT_NE(err_.str().find("script:2: call"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("a component's member like Class.name"), std::string::npos)
      << err_.str();
  run("expect-active /Canvas/SettingsPanel false");
}

}  // namespace
}  // namespace app
