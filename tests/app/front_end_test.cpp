// The front end across scene loads: the banner rule on every scene and after returns to the
// menu, the loading screen's first text, the exchange panel's balances and the chapter screen's
// cues.

#include <gtest/gtest.h>

#include <string>

#include "frontend/music_handler.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "platform/kits/local_ad_service.h"
#include "services/ad_network_controller.h"
#include "support/game_scene_fixture.h"

namespace app {
namespace {

class FrontEndTest : public support::GameSceneFixture {
 protected:
  void SetUp() override {
    startHost();
    run("set-pref RateUSCheck int 1\nset-pref ChapterNumber int 1");
  }

  bool bannerShown() { return host_->services().ads().screen().bannerVisible; }

  int adapters() {
    int count = 0;
    for (const auto& root : host_->scenes().persistentScene().roots()) {
      count += root->getComponent<game::AdNetworkController>() != nullptr ? 1 : 0;
    }
    return count;
  }

  std::string text(const std::string& path) {
    engine::GameObject* object = host_->scenes().findByPath(path);
    EXPECT_NE(object, nullptr) << path;
    const auto* label = object != nullptr ? object->getComponent<engine::Text>() : nullptr;
    return label != nullptr ? label->text() : std::string("(no text)");
  }

  // The loading text at the end of the first frame that shows the loading screen.
  std::string loadingTextWhenShown() {
    for (int frame = 0; frame < 600; ++frame) {
      host_->frame();
      engine::GameObject* screen = host_->scenes().findByPath("/SceneTransition/LoadingScreen");
      if (screen != nullptr && screen->activeInHierarchy()) {
        return text("/SceneTransition/LoadingScreen/LoadingText");
      }
    }
    return "(never shown)";
  }

  std::string effectName() {
    const game::MusicHandler* player = game::MusicHandler::THIS;
    const engine::AudioSource* source =
        player != nullptr ? player->MusicAudioScource.get() : nullptr;
    return source != nullptr && source->clip() != nullptr ? source->clip()->name() : "(none)";
  }
};

TEST_F(FrontEndTest, OnlyTheChapterScreenAndTheArmoryShowABannerWhateverTheWayIn) {
  run("seconds 0.5");
  EXPECT_FALSE(bannerShown()) << "splash: the adapter's own first banner is not shown";
  // Every scene in turn, then back and forth through the menu.
  for (const int scene : {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 1, 3, 1, 1, 2}) {
    SCOPED_TRACE("scene " + std::to_string(scene));
    run("load-scene " + std::to_string(scene) + "\nseconds 1.5");
    EXPECT_EQ(bannerShown(), scene == 2 || scene == 3);
    EXPECT_EQ(adapters(), 1);
  }
  EXPECT_EQ(engine::Log::count("Initialization complete"), 1u);
}

TEST_F(FrontEndTest, EveryLoadingScreenStartsAtZeroPercent) {
  for (int visit = 0; visit < 3; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    run("load-scene 2\nseconds 0.5\nclick /Canvas/Tiles/ExitButton");
    EXPECT_EQ(loadingTextWhenShown(), "0%");
    run("frames 1");
    EXPECT_EQ(text("/SceneTransition/LoadingScreen/LoadingText"), "20%");
    run("until-scene 1 10\nseconds 3");
    // The exit asks for a rewarded video, which is up when one had loaded; the player closes it.
    if (host_->services().ads().screen().fullScreen != engine::FullScreenAd::None) {
      run("close-ad");
    }
  }
}

TEST_F(FrontEndTest, TheExchangePanelShowsTheStoredBalancesWhenItOpens) {
  run(R"(
    load-scene 1
    frames 1
    set-pref Coins int 4800
    set-pref Gold int 12
    click /Canvas/Counters/Gold/Add
    frames 1
    expect-text /Canvas/InGameShop/Window/CoinText "4800"
    expect-text /Canvas/InGameShop/Window/GoldText "12"
    click /Canvas/InGameShop/Window/Close
    seconds 1.5
    set-pref Gold int 30
    click /Canvas/Counters/Gold/Add
    frames 1
    expect-text /Canvas/InGameShop/Window/GoldText "30"
  )");
}

TEST_F(FrontEndTest, TheChapterScreenPlaysItsCueAndEachLevelPanelItsOwn) {
  // The sound player comes with the main menu.
  run("load-scene 1\nframes 2\nload-scene 2\nframes 2");
  EXPECT_EQ(effectName(), "sfx_chapter_hopper");
  run("click /Canvas/Tiles/Chapter1\nframes 2");
  EXPECT_EQ(effectName(), "sfx_level_hopper");
  run("click /Canvas/BackButton\nframes 2");
  EXPECT_EQ(effectName(), "sfx_chapter_hopper") << "back to the tiles";
}

}  // namespace
}  // namespace app
