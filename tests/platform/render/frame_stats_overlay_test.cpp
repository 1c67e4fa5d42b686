#include "platform/render/frame_stats_overlay.h"

#include <gtest/gtest.h>

#include "platform/render/font_set.h"

namespace engine::render {
namespace {

class FrameStatsOverlayTest : public ::testing::Test {
 protected:
  static FontSet& fonts() {
    static FontSet set("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return set;
  }
  FrameStatsOverlay stats_{fonts()};
};

TEST_F(FrameStatsOverlayTest, FiguresAreTheMeanOfTheLastHalfSecond) {
  EXPECT_EQ(stats_.framesPerSecond(), 0);
  EXPECT_EQ(stats_.frameMilliseconds(), 0);
  for (int i = 0; i < 120; ++i) {
    stats_.addFrame(1.0 / 60);
  }
  EXPECT_NEAR(stats_.framesPerSecond(), 60, 0.01);
  EXPECT_NEAR(stats_.frameMilliseconds(), 1000.0 / 60, 0.01);
  // Slow frames take over once they fill the window; the fast ones before it are forgotten.
  for (int i = 0; i < 20; ++i) {
    stats_.addFrame(0.05);
  }
  EXPECT_NEAR(stats_.framesPerSecond(), 20, 0.5);
  // A frame longer than the window is the whole figure; a zero or negative time is ignored.
  stats_.addFrame(2);
  stats_.addFrame(0);
  stats_.addFrame(-1);
  EXPECT_NEAR(stats_.frameMilliseconds(), 2000, 1e-6);
}

TEST_F(FrameStatsOverlayTest, ManyFastFramesStayWithinTheRing) {
  for (int i = 0; i < 5000; ++i) {
    stats_.addFrame(1e-4);
  }
  EXPECT_NEAR(stats_.frameMilliseconds(), 0.1, 1e-6);
}

}  // namespace
}  // namespace engine::render
