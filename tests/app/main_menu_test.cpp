/*
 * Plays the main menu scene on a real host through scripts and direct calls, then checks what the
 * player would see, hear, have stored or be sent to. A test drives the host with run() and reads
 * the results from the store, the log, the scene tree, the audio sources or the recorders. The
 * recorders stand behind AppServices, which keeps plain pointers to them, so they go in after the
 * host has started and come out before they are replaced or destroyed. Store, log and persistent
 * objects carry over from one load-scene to the next, so the order and number of menu starts in a
 * test matter.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/script_runner.h"
#include "frontend/music_handler.h"
#include "frontend/rate_us_controller.h"
#include "frontend/sound_manager.h"
#include "frontend/toast_controller.h"
#include "frontend/ui_manager.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/app_settings.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/ui/ui_screen.h"
#include "platform/kits/android_bridge.h"
#include "platform/kits/app_services.h"
#include "platform/kits/kit_settings.h"
#include "platform/kits/local_ad_service.h"
#include "platform/kits/share_sheet.h"
#include "platform/kits/url_opener.h"
#include "services/ad_network_controller.h"
#include "services/ads_controller.h"
#include "support/game_scene_fixture.h"
#include "support/temp_dir.h"

namespace app {
namespace {

// The real main menu (scene 1) on the real data folder, with a fresh store, and recorders in
// place of the opener, the share sheet and the Android bridge.
class MainMenuTest : public support::GameSceneFixture {
 protected:
  void SetUp() override { start(); }
  void TearDown() override {
    // The host goes first, so whatever it still calls while shutting down meets the recorders and
    // not an empty service.
    host_.reset();
    uninstallRecorders();
  }

  // A new run on the same save folder, like launching the game again.
  void start() {
    // Also called in the middle of a test, so it has to cope with both a first run, where there is
    // no host or recorder yet, and a live one.
    host_.reset();
    uninstallRecorders();
    startHost();
    // The assignment destroys the previous recorder, which is why uninstallRecorders() has to run
    // before it: AppServices would otherwise be left pointing at a freed object.
    shares_ = std::make_unique<engine::RecordingShareSheet>(pictures_.path());
    // Built on the bridge of the host that has just started, so it must come after startHost() and
    // be made anew for each host.
    android_ = std::make_unique<engine::RecordingAndroidRuntime>(&host_->services().android());
    engine::AppServices::setOpener(&opener_);
    engine::AppServices::setShareSheet(shares_.get());
    engine::AppServices::setAndroid(android_.get());
  }

  void uninstallRecorders() {
    // Takes out a service just when it is the one this fixture put in; one installed by somebody
    // else stays. The null checks below cover the first start(), when neither recorder has been
    // made.
    if (engine::AppServices::opener() == &opener_) {
      engine::AppServices::setOpener(nullptr);
    }
    if (shares_ != nullptr && engine::AppServices::shareSheet() == shares_.get()) {
      engine::AppServices::setShareSheet(nullptr);
    }
    if (android_ != nullptr && engine::AppServices::android() == android_.get()) {
      engine::AppServices::setAndroid(nullptr);
    }
  }

  engine::GameObject& object(std::string_view path) {
    // The search reaches past the active scene: music() finds /SoundManager this way although it
    // lives among the persistent objects.
    engine::GameObject* found = host_->scenes().findByPath(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  std::string text(std::string_view path) {
    return object(path).getComponent<engine::Text>()->text();
  }
  // Needs a menu start earlier in the run, since the player behind THIS comes with the main menu.
  engine::AudioSource& effects() { return *game::MusicHandler::THIS->MusicAudioScource; }
  engine::AudioSource& music() {
    return *object("/SoundManager").getComponent<engine::AudioSource>();
  }
  // Names the clip now set on the effects source, whether or not it is still sounding, so it can
  // be asked well after the click that caused it.
  std::string effectName() {
    return effects().clip() != nullptr ? effects().clip()->name() : std::string("(none)");
  }
  std::string appId() { return host_->settings().applicationIdentifier(); }

  // Kept apart from the save folder; the share test expects the shared picture here.
  support::TempDir pictures_;
  // Unlike the two recorders below, this one lives through start(), so its list of opened
  // addresses goes on across restarts within a test.
  engine::RecordingUrlOpener opener_;
  std::unique_ptr<engine::RecordingShareSheet> shares_;
  std::unique_ptr<engine::RecordingAndroidRuntime> android_;
};

TEST_F(MainMenuTest, FirstStartWritesTheFirstRunValuesBeforeTheCountersShowThem) {
  run("load-scene 1");
  // The whole store is compared, so one key too many or too few fails as well as a wrong value.
  // Gold is not among the first-run values, yet its counter below has to read 0.
  EXPECT_EQ(host_->store().dump(),
            "Audio float 0.5\n"
            "ChapterNumber int 1\n"
            "Coins int 500\n"
            "GamerRunNumber int 1\n"
            "Granade int 1\n"
            "HealthKit int 1\n"
            "Level1Check int 1\n"
            "MP5Purchase int 1\n"
            "Music float 0.5\n"
            "Once int 1\n"
            "PistolPurchase int 1\n"
            "Vibration int 1\n"
            "Vission int 2\n");
  EXPECT_EQ(engine::Log::count("Initilize Game"), 1u);
  // The 500 is written during this same load, so the counter can show it just when the writing
  // comes first.
  EXPECT_EQ(text("/Canvas/Counters/Coins/CoinText"), "500");
  EXPECT_EQ(text("/Canvas/Counters/Gold/GoldText"), "0");
  EXPECT_FALSE(object("/Canvas/RateUsPanel").activeSelf());
}

TEST_F(MainMenuTest, RatingPromptComesOnEveryThirdStartUntilTheStorePageIsOpened) {
  struct RateCase {
    const char* how;
    const char* script;
  };
  // Both scripts begin with the rating panel open, as the sixth start leaves it. The first must
  // close it and wait 0.7 seconds, past the panel's closing delay, before the button on the menu
  // behind it can be clicked.
  const std::vector<RateCase> cases{
      {"the menu's rate button",
       "click /Canvas/RateUsPanel/Window/Later\nseconds 0.7\nclick /Canvas/Side/Rate"},
      {"the panel's rate button", "click /Canvas/RateUsPanel/Window/RateNow"},
  };
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.how);
    // Clears the run counter and RateUSCheck, so the second case counts its starts from 1 again.
    run("delete-prefs");
    for (int start = 1; start <= 6; ++start) {
      run("load-scene 1");
      EXPECT_EQ(object("/Canvas/RateUsPanel").activeSelf(), start % 3 == 0) << "start " << start;
    }
    // The line is logged when the prompt comes up, which in six starts happens at the third and
    // the sixth.
    EXPECT_EQ(engine::Log::count("Here"), 2u);
    EXPECT_EQ(effectName(), "sfx_popup_open");
    run(c.script);
    ASSERT_FALSE(opener_.opened().empty());
    EXPECT_EQ(opener_.opened().back(), "market://details?id=" + appId());
    run("expect-pref RateUSCheck 1");
    // Starts 9 and 12 would bring the prompt again if RateUSCheck were still 0; the count of 2
    // after the loop confirms that neither did.
    for (int start = 7; start <= 12; ++start) {
      run("load-scene 1");
      EXPECT_FALSE(object("/Canvas/RateUsPanel").activeSelf()) << "start " << start;
    }
    EXPECT_EQ(engine::Log::count("Here"), 2u);
    // The log outlives delete-prefs, so without this the next case would count this one's two
    // prompts as well.
    engine::Log::clear();
  }
}

TEST_F(MainMenuTest, SettingsPanelShowsAndStoresTheSettingsAndThePlayersFollowAtOnce) {
  // The values are changed after the menu has loaded and before the panel opens, so the widgets
  // have to read the store on opening and not at scene load.
  run(R"(
    load-scene 1
    set-pref Music float 0.25
    set-pref Vibration int 2
    click /Canvas/Menu/Settings
    expect-active /Canvas/SettingsPanel true
    frames 1
  )");
  // The widgets show the stored values; only exactly 1 turns vibration on.
  EXPECT_FLOAT_EQ(
      object("/Canvas/SettingsPanel/Window/MusicSlider").getComponent<engine::Slider>()->value(),
      0.25f);
  // No value was set for the effects here, so this is the 0.5 that the first start stored under
  // Audio.
  EXPECT_FLOAT_EQ(
      object("/Canvas/SettingsPanel/Window/AudiosSlider").getComponent<engine::Slider>()->value(),
      0.5f);
  EXPECT_FALSE(
      object("/Canvas/SettingsPanel/Window/Vibration").getComponent<engine::Toggle>()->isOn());
  // Vibration must still be 2 at this point: showing the toggle as off may not write an off value
  // back. Further down, a music volume of 0 mutes the track but leaves it playing, so it can come
  // back without a restart.
  run(R"(
    expect-pref Vibration 2
    slider /Canvas/SettingsPanel/Window/MusicSlider 0
    slider /Canvas/SettingsPanel/Window/AudiosSlider 0.75
    toggle /Canvas/SettingsPanel/Window/Vibration on
    expect-pref Music 0
    expect-pref Audio 0.75
    expect-pref Vibration 1
    frames 1
    expect-field /SoundManager AudioSource.volume 0
    expect-field /MusicHandler AudioSource.volume 0.75
    expect-field /SoundManager AudioSource.playing true
  )");
  // Switching off stores 0, although the 2 stored earlier also shows as off.
  run(R"(
    toggle /Canvas/SettingsPanel/Window/Vibration off
    expect-pref Vibration 0
  )");
}

TEST_F(MainMenuTest, SettingsButtonAndItsDelayedCloseEachPlaceAnInterstitial) {
  // The two seconds let the interstitial load, so the settings button can show it. The panel hides
  // one second after Done: at 0.95 it is still up and no second placement has been made, at 1.05
  // it is hidden and the placement has run. By then no ad is loaded, so the "not ready" line is
  // the evidence for it.
  run(R"(
    load-scene 1
    seconds 2
    expect-log "HandleInterstitialLoaded event received."
    click /Canvas/Menu/Settings
    expect-ad interstitial
    expect-log "HandleInterstitialOpened event received"
    close-ad
    expect-log "HandleInterstitialClosed event received"
    click /Canvas/SettingsPanel/Window/Done
    seconds 0.95
    expect-active /Canvas/SettingsPanel true
    expect-no-log "Interstitial ad is not ready yet"
    seconds 0.1
    expect-active /Canvas/SettingsPanel false
    expect-log "Interstitial ad is not ready yet"
    expect-ad none
  )");
  // The shown interstitial is not replaced: one load per start of the adapter.
  EXPECT_EQ(engine::Log::count("Requesting Interstitial Ad."), 1u);
  EXPECT_EQ(effectName(), "sfx_popup_close");
}

TEST_F(MainMenuTest, AFullScreenAdTakesTheClicksUntilItIsClosed) {
  run("load-scene 1\nseconds 2\nclick /Canvas/Menu/Settings\nexpect-ad interstitial");
  std::ostringstream out;
  std::ostringstream err;
  // A runner with its own streams, so that the exit code and message of a script that is meant to
  // fail can be checked here.
  ScriptRunner blocked(*host_, out, err);
  EXPECT_EQ(blocked.run("click /Canvas/SettingsPanel/Window/Done"), ScriptRunner::kFailed);
  EXPECT_NE(err.str().find("to reach /Canvas/SettingsPanel/Window/Done, found the full-screen "
                           "interstitial ad (close-ad closes it) on top\n"),
            std::string::npos)
      << err.str();
  // The refused click has neither closed the ad nor reached the button: the ad is still up, and
  // after close-ad the same click works.
  run(R"(
    expect-ad interstitial
    expect-no-log "HandleInterstitialClosed event received"
    close-ad
    click /Canvas/SettingsPanel/Window/Done
    seconds 1.1
    expect-active /Canvas/SettingsPanel false
  )");
}

// A bottom banner, at the height the ad service gives it for each window, leaves the tagline at
// the foot of the menu in sight.
TEST_F(MainMenuTest, TheTaglineStaysClearOfABottomBanner) {
  run("load-scene 1\nseconds 1");
  // Made directly through the ad service, because the menu shows no banner of its own.
  const std::shared_ptr<engine::BannerView> banner = host_->services().ads().createBanner(
      "test-banner", engine::AdSize::SmartBanner, engine::AdPosition::Bottom);
  banner->loadAd({});
  run("seconds 2");
  const engine::GameObject* tagline = host_->scenes().findByPath("/Canvas/Version");
  ASSERT_NE(tagline, nullptr);
  for (const auto& [width, height] :
       {std::pair{1280, 720}, {1280, 800}, {800, 600}, {1920, 1080}, {600, 850}, {1500, 500}}) {
    // The banner's height and the menu's scale both depend on the window, so a frame has to pass
    // before either rectangle is read.
    engine::UiScreen::setSize(width, height);
    run("frames 1");
    const engine::Rect ad = host_->services().ads().screen().bannerRect;
    // Without a banner of real height the comparison below could pass with nothing to stay clear
    // of.
    ASSERT_GT(ad.height, 0) << width << "x" << height;
    // Screen y grows upwards, so the lower edge of the tagline has to be at or above the upper
    // edge of the banner.
    EXPECT_GE(engine::RectTransform::frameOf(*tagline).screenRect().yMin(), ad.yMax())
        << width << "x" << height;
  }
  // The size is shared by the whole process, so it is put back for the tests that follow.
  engine::UiScreen::setSize(engine::UiScreen::kDefaultWidth, engine::UiScreen::kDefaultHeight);
}

// A modal dialog dims the whole menu behind it, and its window hides what lies under it.
TEST_F(MainMenuTest, EveryDialogDimsTheMenuAndHasAnOpaqueWindow) {
  run("load-scene 1\nseconds 1");
  // What reaches the screen is the product of both alphas: an image at 0.8 with a sprite at 0.5
  // shows at 0.4, too faint for the dim check below. An image without a sprite counts with its own
  // alpha alone.
  const auto shownAlpha = [](const engine::Image& image) {
    return image.color().a * (image.sprite() != nullptr ? image.sprite()->color.a : 1.0f);
  };
  for (const char* dialog :
       {"SettingsPanel", "ExitPanel", "ShopPanel", "InGameShop", "RateUsPanel", "Warning"}) {
    SCOPED_TRACE(dialog);
    engine::GameObject* panel = host_->scenes().findByPath(std::string("/Canvas/") + dialog);
    ASSERT_NE(panel, nullptr);
    // Switched on directly and not through its button, so no placement, store value or start count
    // decides whether the dialog can be measured.
    panel->setActive(true);
    run("frames 20");
    const engine::GameObject* dim = host_->scenes().findByPath(panel->path() + "/Dim");
    const engine::GameObject* window = host_->scenes().findByPath(panel->path() + "/Window");
    ASSERT_NE(dim, nullptr);
    ASSERT_NE(window, nullptr);
    // The dim has to match the screen exactly; a margin would leave a strip of the menu undimmed.
    EXPECT_EQ(engine::RectTransform::frameOf(*dim).screenRect(),
              engine::Rect(0, 0, static_cast<float>(engine::UiScreen::width()),
                           static_cast<float>(engine::UiScreen::height())));
    EXPECT_GE(shownAlpha(*dim->getComponent<engine::Image>()), 0.5f);
    EXPECT_EQ(shownAlpha(*window->getComponent<engine::Image>()), 1.0f);
    // Hidden again so that the next dialog is measured with this one out of the way.
    panel->setActive(false);
  }
}

TEST_F(MainMenuTest, EachPanelCloseButtonAnimatesThenHidesAfterItsDelay) {
  struct PanelCase {
    const char* open;
    const char* panel;
    const char* close;
    const char* parameter;
    double delay;
    std::size_t interstitials;  // placements from opening to hidden
  };
  // Settings counts two placements, one on opening and one when the delayed close hides the panel;
  // the other three count one each. The exchange panel closes faster than the rest, in 0.6 seconds
  // instead of 1.
  const std::vector<PanelCase> cases{
      {"/Canvas/Menu/Settings", "/Canvas/SettingsPanel", "/Canvas/SettingsPanel/Window/Close",
       "set", 1.0, 2},
      {"/Canvas/Side/Exit", "/Canvas/ExitPanel", "/Canvas/ExitPanel/Window/Stay", "set", 1.0, 1},
      {"/Canvas/Menu/Shop", "/Canvas/ShopPanel", "/Canvas/ShopPanel/Window/Back", "set", 1.0, 1},
      {"/Canvas/Counters/Gold/Add", "/Canvas/InGameShop", "/Canvas/InGameShop/Window/Close", "set",
       0.6, 1},
  };
  // No interstitial fills, so each placement shows up as one "not ready" line.
  engine::AdBehaviourSettings noFill = host_->services().ads().behaviour();
  noFill.interstitial.fill = false;
  // Set before the menu loads, so that the load made when the adapter starts already goes
  // unfilled.
  host_->services().ads().setBehaviour(noFill);
  run("load-scene 1\nseconds 2");
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.panel);
    // The log keeps growing from case to case, so each case counts from its own starting point.
    const std::size_t before = engine::Log::count("Interstitial ad is not ready yet");
    run(std::string("click ") + c.open);
    engine::Animator* animator = object(c.panel).getComponent<engine::Animator>();
    EXPECT_FALSE(animator->getBool(c.parameter)) << "a reopened panel starts open";
    run(std::string("click ") + c.close);
    EXPECT_TRUE(animator->getBool(c.parameter));
    EXPECT_EQ(effectName(), "sfx_popup_close");
    // Looks 0.05 seconds before and after the delay: for 1.0 the panel is still active at 0.95 and
    // hidden at 1.05, for 0.6 at 0.55 and 0.65.
    run("seconds " + std::to_string(c.delay - 0.05));
    EXPECT_TRUE(object(c.panel).activeSelf()) << "still closing";
    run("seconds 0.1");
    EXPECT_FALSE(object(c.panel).activeSelf());
    EXPECT_EQ(engine::Log::count("Interstitial ad is not ready yet") - before, c.interstitials);
  }
  // The rating panel has no opening button in the table; it comes with the third start. The load
  // before the loop was the first, so two more bring it up.
  run(R"(
    load-scene 1
    load-scene 1
    expect-active /Canvas/RateUsPanel true
    click /Canvas/RateUsPanel/Window/Later
    seconds 0.55
    expect-active /Canvas/RateUsPanel true
    seconds 0.1
    expect-active /Canvas/RateUsPanel false
  )");
}

TEST_F(MainMenuTest, ExchangeTakesGoldEqualToTheCostAndRefusesOneBelow) {
  // Offer 2 costs 10 gold and pays 3500 coins, so exactly 10 gold goes to 0 and the 500 coins of
  // the first start become 4000. The panel's balances and the menu's coin counter have to follow
  // at once, with no frame in between.
  run(R"(
    load-scene 1
    set-pref Gold int 10
    click /Canvas/Counters/Gold/Add
    frames 1
    expect-text /Canvas/InGameShop/Window/Offers/Offer0/Dollars "Get 500 Dollars"
    expect-text /Canvas/InGameShop/Window/Offers/Offer0/Buy/Label "2 Gold Coins"
    click /Canvas/InGameShop/Window/Offers/Offer2/Buy
    expect-pref Gold 0
    expect-pref Coins 4000
    expect-active /Canvas/Warning true
    expect-text /Canvas/Warning/Window/WarningMsg "Message"
    expect-text /Canvas/Warning/Window/WarningText "Purchase Successful"
    expect-text /Canvas/InGameShop/Window/CoinText "4000"
    expect-text /Canvas/InGameShop/Window/GoldText "0"
    expect-text /Canvas/Counters/Coins/CoinText "4000"
  )");
  EXPECT_EQ(effectName(), "sfx_purchase");
  // With 9 gold, one below the cost, nothing is taken or paid. The same dialog serves both
  // outcomes and differs in its title, text and sound.
  run(R"(
    click /Canvas/Warning/Window/Ok
    expect-active /Canvas/Warning false
    set-pref Gold int 9
    click /Canvas/InGameShop/Window/Offers/Offer2/Buy
    expect-pref Gold 9
    expect-pref Coins 4000
    expect-active /Canvas/Warning true
    expect-text /Canvas/Warning/Window/WarningMsg "Warning"
    expect-text /Canvas/Warning/Window/WarningText "You do not have sufficient Coins to make this purchase"
    expect-text /Canvas/InGameShop/Window/GoldText "9"
    expect-text /Canvas/InGameShop/Window/CoinText "4000"
  )");
  EXPECT_EQ(effectName(), "sfx_warning");
}

TEST_F(MainMenuTest, SoundNamesAreExactAndTheLastRequestOfAFrameIsHeard) {
  run("load-scene 1\nframes 2");
  game::MusicHandler& player = *game::MusicHandler::THIS;
  // Wrong case, a trailing space and an empty name each have to leave the source silent, so a
  // misspelt name in a caller is simply not heard.
  for (const char* wrong : {"click", "CLICK", "Click ", ""}) {
    player.PlaySound(wrong);
    EXPECT_FALSE(effects().isPlaying()) << '"' << wrong << '"';
  }
  player.PlaySound("Click");
  EXPECT_EQ(effectName(), "sfx_click");
  run("frames 2");
  // Both requests fall in one frame. The second replaces the first instead of mixing with it,
  // hence one voice, and it stands at time 0 because no frame has run since.
  player.PlaySound("ReloadSound");
  player.PlaySound("LevelHopper");
  EXPECT_EQ(effectName(), "sfx_level_hopper");
  EXPECT_EQ(effects().voices().size(), 1u);
  EXPECT_EQ(effects().time(), 0.0f);
}

TEST_F(MainMenuTest, PersistentPlayersSurviveAndTheirCopiesRemoveThemselves) {
  run("load-scene 1\nseconds 1");
  // Taken before the reloads: the same player object, the same clip and a later playing time
  // together show that nothing was rebuilt or restarted.
  game::MusicHandler* first = game::MusicHandler::THIS;
  const auto track = music().clip();
  const float before = music().time();
  ASSERT_TRUE(music().isPlaying());
  // Each of these loads brings the scene's own copies of both players; after them the active scene
  // must hold neither.
  run("load-scene 1\nload-scene 1\nframes 1");
  EXPECT_EQ(game::MusicHandler::THIS, first);
  EXPECT_EQ(music().clip(), track);
  EXPECT_GT(music().time(), before) << "the track goes on without restarting";
  EXPECT_EQ(host_->scenes().activeScene().findByPath("/MusicHandler"), nullptr);
  EXPECT_EQ(host_->scenes().activeScene().findByPath("/SoundManager"), nullptr);
  // Counts roots that carry either player, so 2 means one of each and no leftover copy.
  int players = 0;
  for (const auto& root : host_->scenes().persistentScene().roots()) {
    players += root->getComponent<game::MusicHandler>() != nullptr ||
               root->getComponent<game::SoundManager>() != nullptr;
  }
  EXPECT_EQ(players, 2);

  // The ad adapter comes with the first scene: one for the run, however often the menu starts.
  int adapters = 0;
  for (const auto& root : host_->scenes().persistentScene().roots()) {
    if (auto* adapter = root->getComponent<game::AdNetworkController>()) {
      ++adapters;
      EXPECT_EQ(adapter, game::AdNetworkController::THIS);
    }
  }
  EXPECT_EQ(adapters, 1);
  EXPECT_EQ(engine::Log::count("Initialization complete"), 1u);
}

TEST_F(MainMenuTest, AdEventsAreLoggedForFillAndNoFill) {
  // The banner's own events come from the chapter screen's banner: the menu shows none.
  struct AdCase {
    bool fill;
    std::vector<std::string> lines;
  };
  // With fill, "User Rewarded" is expected although this test never shows a video, so that line is
  // no sign that one was watched. The lines about the banner need the visit to scene 2, and those
  // about the other two ads come from the adapter's start.
  const std::vector<AdCase> cases{
      {true,
       {"Initialization complete", "Requesting Interstitial Ad.", "Requesting Rewarded Ad.",
        "HandleAdLoaded event received.", "HandleInterstitialLoaded event received.",
        "User Rewarded"}},
      {false,
       {"HandleFailedToReceiveAd event received with message: No fill",
        "HandleInterstitialFailedToLoad event received with message: No fill",
        "HandleRewardBasedVideoFailedToLoad event received with message: Code: 3, Message: No "
        "fill",
        "Local ad service: rewarded video failed to load"}},
  };
  for (const AdCase& c : cases) {
    SCOPED_TRACE(c.fill ? "fill" : "no fill");
    // A new run gives the case an adapter of its own, whose start makes the single interstitial
    // and rewarded loads that are counted below.
    start();
    engine::AdBehaviourSettings behaviour = host_->services().ads().behaviour();
    behaviour.banner.fill = behaviour.interstitial.fill = behaviour.rewarded.fill = c.fill;
    // Has to come before the script, since the ads requested there are answered by this setting.
    host_->services().ads().setBehaviour(behaviour);
    run("load-scene 1\nseconds 2\nload-scene 2\nseconds 1");
    for (const std::string& line : c.lines) {
      EXPECT_EQ(engine::Log::count(line), 1u) << line;
    }
    EXPECT_EQ(host_->services().ads().lastRequest().extras,
              (std::vector<std::pair<std::string, std::string>>{{"color_bg", "9B30FF"}}));
  }
}

TEST_F(MainMenuTest, WatchedRewardedVideoIsLoggedAndPaysNothing) {
  run("load-scene 1\nseconds 2");
  // Compared after the video, to show that watching it to the end changes no stored value.
  const std::string store = host_->store().dump();
  EXPECT_TRUE(game::AdsController::THIS->VideoAdCheck());
  game::AdsController::THIS->ShowRewardedAD();
  // Six seconds are enough for the video to complete before it is closed, which is what brings the
  // rewarded and completed lines.
  run(R"(
    expect-ad rewarded
    expect-log "HandleRewardBasedVideoOpened event received"
    seconds 6
    close-ad
    expect-log "HandleRewardBasedVideoRewarded event received for 1 PLACEHOLDER-reward"
    expect-log "Local ad service: rewarded video completed"
    expect-log "HandleRewardBasedVideoClosed event received"
  )");
  EXPECT_EQ(host_->store().dump(), store);
  EXPECT_FALSE(game::AdsController::THIS->VideoAdCheck()) << "nothing reloads it";
  // With no video loaded, asking for one shows no ad and ends in this log line instead.
  game::AdsController::THIS->ShowRewardedAD();
  run("frames 1\nexpect-log \"HandleRewardBasedVideoLeftApplication event received\"");

  game::AdNetworkController& network = *game::AdNetworkController::THIS;
  network.DestroyBannerAd();
  run("frames 1\nexpect-ad none");
  // The first "Requesting Banner Ad." came from earlier in the run; this call adds the second
  // because the banner has just been destroyed. The new one then needs a moment to load before it
  // is on screen.
  network.ShowBannerAD();
  EXPECT_EQ(engine::Log::count("Requesting Banner Ad."), 2u) << "no banner: a new one is made";
  run("seconds 1\nexpect-ad banner");
}

TEST_F(MainMenuTest, StarsFillUpToTheTappedOneAndColourTheComment) {
  // Three menu starts, because the rating panel comes up on the third.
  run("load-scene 1\nload-scene 1\nload-scene 1\nclick /Canvas/RateUsPanel/Window/Stars/Star2");
  auto star = [&](int i) {
    return object("/Canvas/RateUsPanel/Window/Stars/Star" + std::to_string(i))
        .getComponent<engine::Image>()
        ->sprite()
        ->name;
  };
  // Stars are numbered from 0, so tapping Star2 fills three of the five: 0, 1 and 2.
  const std::vector<std::string> filled{"menu_star_on", "menu_star_on", "menu_star_on",
                                        "menu_star_off", "menu_star_off"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(star(i), filled[static_cast<std::size_t>(i)]) << i;
  }
  engine::Text& comment =
      *object("/Canvas/RateUsPanel/Window/Comment").getComponent<engine::Text>();
  EXPECT_EQ(comment.text(), "It's okay");
  EXPECT_EQ(comment.color(), engine::Color(1, 1, 0, 1));
  // An index below the first star empties the whole row but leaves the comment from the last tap
  // standing.
  object("/Canvas/RateUsPanel").getComponent<game::RateUSController>()->StarClick(-1);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(star(i), "menu_star_off") << i;
  }
  EXPECT_EQ(comment.text(), "It's okay");
  // An index past the last star still fills the row to its end; there is no comment for it, which
  // is logged and not treated as a failure.
  object("/Canvas/RateUsPanel").getComponent<game::RateUSController>()->StarClick(7);
  EXPECT_EQ(star(4), "menu_star_on");
  EXPECT_TRUE(engine::Log::contains("RateUSController: no comment for star 7"));
}

TEST_F(MainMenuTest, ShareRateAndLinksGoToTheStoreTheShareSheetAndTheBrowser) {
  const engine::StoreLinkSettings& links = engine::KitSettings::active().links;
  run("load-scene 1\nclick /Canvas/Side/Share");
  ASSERT_EQ(shares_->shares().size(), 1u);
  const engine::ShareRequest& share = shares_->shares()[0];
  EXPECT_EQ(share.text(), "Get Your Game Now from " + links.storeWebAddress(appId()));
  ASSERT_EQ(share.attachments().size(), 1u);
  EXPECT_EQ(share.attachments()[0].path, pictures_.path() / "Image.png");
  // The first eight bytes are the standard PNG signature, so the attachment is a real picture file
  // and not just a name.
  std::ifstream png(share.attachments()[0].path, std::ios::binary);
  std::string signature(8, '\0');
  png.read(signature.data(), 8);
  EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(effectName(), "sfx_popup_open");

  // Opening the store page through AdsController.RateUS leaves RateUSCheck at 0, unlike the two
  // rate buttons of the prompt test, which set it to 1. quoteArgument keeps each address together
  // as one script argument.
  run("click /Canvas/Side/Privacy\n"
      "expect-opened " +
      quoteArgument(links.privacyPolicyAddress) +
      "\n"
      "expect-sound sfx_click\n"
      "call /AdsController AdsController.RateUS\n"
      "expect-opened " +
      quoteArgument("market://details?id=" + appId()) +
      "\n"
      "expect-pref RateUSCheck 0\n"
      "call /AdsController AdsController.BrackwaterButton\n"
      "expect-opened " +
      quoteArgument("market://search?q=" + links.publisherQuery));
  ASSERT_EQ(opener_.opened().size(), 3u);

  const engine::OtherGame& other = links.otherGames[2];
  run("call /AdsController AdsController.GamesClick " + quoteArgument(other.key) +
      "\nexpect-sound sfx_click");
  EXPECT_TRUE(engine::Log::contains(other.key));
  ASSERT_EQ(shares_->shares().size(), 2u);
  EXPECT_EQ(shares_->shares()[1].text(),
            "Get Your Game Now from " + links.storeWebAddress(other.applicationIdentifier));
  // An unknown key still plays the click but shares nothing, so the count stays at 2.
  run(R"(
    call /AdsController AdsController.GamesClick "no such game"
    expect-sound sfx_click
  )");
  EXPECT_EQ(shares_->shares().size(), 2u);
}

TEST_F(MainMenuTest, ToastsGoThroughTheAndroidBridgeCallByCall) {
  struct ToastCase {
    bool longLength;
    const char* field;
    int value;
  };
  for (const ToastCase& c :
       {ToastCase{false, "LENGTH_SHORT", 0}, ToastCase{true, "LENGTH_LONG", 1}}) {
    // The recorder keeps its calls, and the whole list is compared below, so the second case has
    // to start from an empty one.
    android_->clear();
    game::ToastController::Toast("You need To Play The Previous Levels First", c.longLength);
    const std::string activity = "object com.commando.engine.EngineActivity";
    // Both content and order count: the activity and the length constant are fetched first because
    // makeText takes them as arguments, and show comes last. The length is read from the Toast
    // class by field name, not passed as a fixed number.
    EXPECT_EQ(android_->calls(),
              (std::vector<std::string>{
                  "findClass android.widget.Toast",
                  "findClass com.commando.engine.EnginePlayer",
                  "getStatic com.commando.engine.EnginePlayer.currentActivity -> " + activity,
                  std::string("getStatic android.widget.Toast.") + c.field + " -> int " +
                      std::to_string(c.value),
                  "callStatic android.widget.Toast.makeText(" + activity +
                      ", string \"You need To Play The Previous Levels First\", int " +
                      std::to_string(c.value) + ") -> object android.widget.Toast",
                  "call android.widget.Toast.show()",
              }));
  }
}

TEST_F(MainMenuTest, StartQuitAndArmoryButtons) {
  run(R"(
    load-scene 1
    click /Canvas/Side/Exit
    expect-active /Canvas/ExitPanel true
    click /Canvas/ExitPanel/Window/Quit
  )");
  // Quitting is just requested; the host goes on running, which lets the next script load the menu
  // again.
  EXPECT_TRUE(host_->engine().quitRequested());
  EXPECT_EQ(effectName(), "sfx_warning");
  // The scene is still 1 straight after the click, and the change comes with the next frame. That
  // gap is where the start sound can be seen, before the chapter screen's cue replaces it.
  run(R"(
    load-scene 1
    click /Canvas/Menu/Start
    expect-scene 1
  )");
  EXPECT_EQ(effectName(), "sfx_game_start");
  run("frames 1\nexpect-scene 2");
  EXPECT_EQ(effectName(), "sfx_chapter_hopper") << "the chapter screen opens with its cue";
  // This is the third menu start of the test, which would bring the rating panel up over the
  // Armory button; RateUSCheck at 1 keeps it away.
  run("set-pref RateUSCheck int 1\nload-scene 1\nclick /Canvas/Menu/Armory\nuntil-scene 3 2");
}

TEST_F(MainMenuTest, AnalyticsReportsTheSessionAndEveryResume) {
  // Reads the file from the top on each call, so it returns the total so far; a file that does not
  // exist yet counts as 0.
  auto activations = [&] {
    std::ifstream file(save_.path() / "analytics.jsonl");
    std::string line;
    int count = 0;
    while (std::getline(file, line)) {
      count += line.find("\"activate_app\"") != std::string::npos;
    }
    return count;
  };
  run("load-scene 1\nframes 2");
  EXPECT_EQ(activations(), 1);
  // Pausing adds no line. Coming back does, so the count goes from 1 for the session's start to 2.
  host_->engine().setApplicationPaused(true);
  EXPECT_EQ(activations(), 1);
  host_->engine().setApplicationPaused(false);
  EXPECT_EQ(activations(), 2);
}

TEST_F(MainMenuTest, DamagedStoredValuesAreShownOrHandledWithoutTrouble) {
  // The run counter stands at the largest int, so the next start wraps it to the smallest one and
  // must carry on. Negative balances are shown as stored, without being corrected.
  run(R"(
    load-scene 1
    set-pref Coins int -50
    set-pref Gold int -3
    set-pref GamerRunNumber int 2147483647
    set-pref Music float 40
    set-pref Audio float -2
    load-scene 1
    expect-text /Canvas/Counters/Coins/CoinText "-50"
    expect-text /Canvas/Counters/Gold/GoldText "-3"
    expect-pref GamerRunNumber -2147483648
    frames 1
  )");
  // The volumes are held to 0..1: the stored 40 plays at 1 and the stored -2 at 0.
  EXPECT_EQ(music().volume(), 1.0f);
  EXPECT_EQ(effects().volume(), 0.0f);
  // Opening the panel turns the stored 40 into 1 but leaves Audio at -2. The interstitial is not
  // loaded yet when the panel opens; it comes up at the delayed close, so close-ad has to clear it
  // before the next click. Offer 0 costs 2 gold, so a balance of -3 is refused and both balances
  // stay as they were.
  run(R"(
    click /Canvas/Menu/Settings
    frames 1
    expect-pref Music 1
    expect-pref Audio -2
    click /Canvas/SettingsPanel/Window/Done
    seconds 1.1
    close-ad
    click /Canvas/Counters/Gold/Add
    frames 1
    click /Canvas/InGameShop/Window/Offers/Offer0/Buy
    expect-text /Canvas/Warning/Window/WarningMsg "Warning"
    expect-pref Gold -3
    expect-pref Coins -50
  )");
}

}  // namespace
}  // namespace app
