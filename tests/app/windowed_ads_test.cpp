#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/game_host.h"
#include "app/windowed.h"
#include "app/windowed_game_fixture.h"
#include "platform/engine/log.h"
#include "platform/kits/local_ad_service.h"

namespace app {
namespace {

// The windowed game as a player starts it: no ads unless asked for; a script in the window
// still gets the test ads it expects.
class DesktopAdsTest : public WindowedGameFixture {
 protected:
  // Runs the game in a small window for a moment; whether the ad service then fills loads.
  bool fillsAds(Options options) {
    options.host.dataDir = std::filesystem::path(COMMANDO_SOURCE_DIR) / "data";
    options.host.saveDir = save_.path();
    options.windowWidth = 320;
    options.windowHeight = 240;
    GameHost host(options.host);
    engine::Log::setEcho(false);
    const auto script = [&host] {
      for (int i = 0; i < 10; ++i) {
        host.frame();
      }
      return 0;
    };
    options.frames = 10;
    const std::optional<int> status = runWindowed(host, options, script);
    EXPECT_EQ(status, 0);
    const engine::AdBehaviourSettings& ads = host.services().ads().behaviour();
    EXPECT_EQ(ads.banner.fill, ads.interstitial.fill);
    EXPECT_EQ(ads.banner.fill, ads.rewarded.fill);
    return ads.banner.fill;
  }
};

TEST_F(DesktopAdsTest, TheWindowedGameShowsNoAdsUnlessAskedFor) {
  EXPECT_FALSE(fillsAds({}));
  Options testAds;
  testAds.testAds = true;
  EXPECT_TRUE(fillsAds(testAds));
}

TEST_F(DesktopAdsTest, AScriptInTheWindowGetsTheTestAds) {
  Options scripted;
  scripted.script = "walk.txt";  // run by the stand-in above
  EXPECT_TRUE(fillsAds(scripted));
}

}  // namespace
}  // namespace app
