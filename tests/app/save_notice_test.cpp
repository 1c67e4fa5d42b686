// A save folder that cannot keep the player's changes is said once on screen.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/kits/toast_overlay.h"
#include "support/game_scene_fixture.h"

namespace app {
namespace {

class SaveNoticeTest : public support::GameSceneFixture {};

TEST_F(SaveNoticeTest, ASavePathThatIsAFileGetsOneNoticeAndTheGameGoesOn) {
  // A regular file occupies the path, so no folder can be made there. The temporary stream closes
  // at the end of this statement, before the host starts.
  std::ofstream(save_.path() / "blocker") << "a file where the save folder should be";
  HostOptions options;
  options.dataDir = dataDir();
  options.saveDir = save_.path() / "blocker";
  host_ = std::make_unique<GameHost>(options);
  engine::Log::setEcho(false);
  engine::ToastOverlay& toasts = engine::ToastOverlay::instance();
  EXPECT_EQ(toasts.text(), GameHost::kNotSavedNotice);
  // The setting still reads back within the run although the save folder is unusable.
  run("load-scene 1\nframes 30\nset-pref Coins int 900\nexpect-pref Coins 900");
  // Neither the scene change nor the new setting may have queued a second notice behind the first.
  EXPECT_EQ(toasts.waiting(), 0u) << "shown once";
  // Long enough for the notice to have gone, so the next check would see a repeated one.
  run("seconds 7");
  EXPECT_FALSE(toasts.showing());
  run("load-scene 1\nframes 30");
  EXPECT_FALSE(toasts.showing()) << "not again after a return to the menu";
}

TEST_F(SaveNoticeTest, AWriteThatFailsDuringTheRunGetsTheNoticeToo) {
  startHost();
  run("load-scene 1\nframes 2");
  EXPECT_FALSE(engine::ToastOverlay::instance().showing());
  // The failure is armed before the write it should hit, and the notice is looked for one frame
  // later.
  host_->store().failWriteAfter(1);
  host_->store().setInt("Coins", 10);
  run("frames 1");
  EXPECT_EQ(engine::ToastOverlay::instance().text(), GameHost::kNotSavedNotice);
}

// The counterpart of the tests above: the same scene load with a working folder stays silent.
TEST_F(SaveNoticeTest, AWritableSaveFolderGetsNoNotice) {
  startHost();
  run("load-scene 1\nframes 30");
  EXPECT_FALSE(engine::ToastOverlay::instance().showing());
}

}  // namespace
}  // namespace app
