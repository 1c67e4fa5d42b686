#include <gtest/gtest.h>

#include "support/game_scene_fixture.h"

namespace app {
namespace {

using SplashSkipTest = support::GameSceneFixture;

// The first run shows the splash in full; once the game has set itself up on the menu, a key or
// a controller button skips it on every later run.
TEST_F(SplashSkipTest, TheSplashCanBeSkippedFromTheSecondRunOn) {
  startHost();
  run("hold Submit on\n"
      "seconds 2\n"
      "expect-scene 0\n"
      "hold Submit off\n"
      "until-scene 1 8\n"
      "expect-pref Once 1\n");

  startHost();
  run("frames 2\n"
      "hold Cancel on\n"
      "frames 1\n"
      "hold Cancel off\n"
      "until-scene 1 1\n");
}

}  // namespace
}  // namespace app
