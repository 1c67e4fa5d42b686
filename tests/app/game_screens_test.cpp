#include <gtest/gtest.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/render/render_test_support.h"
#include "support/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// The game's own screens in its window, through the shipped executable and data: a script walks
// to the screen and the run ends with a screenshot.
class GameScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!engine::render::VirtualDisplay::ensure(why)) {
      GTEST_SKIP() << "no display for window tests: " << why;
    }
  }

  // Runs the script in the window and reads back the last frame; empty when the build has no
  // window. The script steps the game in fixed frames; without vsync no frame waits for the
  // display, so a run takes as long as its frames take to draw, not the game time it covers.
  bool shoot(const std::string& script, const std::string& window = "1280x720") {
    const fs::path scriptFile = dir_.path() / "walk.txt";
    std::ofstream(scriptFile) << script;
    const fs::path shot = dir_.path() / "shot.png";
    // The GL driver the window loads leaves allocations behind in modules it unloads at exit,
    // which a sanitizer build's leak check would count against the game.
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 '" + std::string(COMMANDO_BINARY_DIR) +
        "/src/app/commando' --script '" + scriptFile.string() + "' --data '" +
        std::string(COMMANDO_SOURCE_DIR) + "/data' --save-dir '" + (dir_.path() / "save").string() +
        "' --window " + window + " --no-vsync --screenshot '" + shot.string() + "' >'" +
        (dir_.path() / "out.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "see " << (dir_.path() / "out.txt");
    if (!fs::exists(shot)) {
      return false;
    }
    int channels = 0;
    stbi_uc* data = stbi_load(shot.c_str(), &width_, &height_, &channels, 3);
    if (data == nullptr) {
      return false;
    }
    pixels_.assign(data, data + static_cast<std::size_t>(width_ * height_ * 3));
    stbi_image_free(data);
    return true;
  }
  // x from the left, y from the top, as a picture is read.
  Rgb at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  std::size_t distinctColours() const {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 2 < pixels_.size(); i += 3) {
      seen.insert(
          static_cast<std::uint32_t>(pixels_[i] << 16 | pixels_[i + 1] << 8 | pixels_[i + 2]));
    }
    return seen.size();
  }

  support::TempDir dir_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

TEST_F(GameScreensTest, TheMainMenuShowsTheStartButtonInItsColour) {
  if (!shoot("until-scene 1 8\nseconds 1\n")) {
    GTEST_SKIP() << "this build has no window";
  }
  ASSERT_EQ(width_, 1280);
  ASSERT_EQ(height_, 720);
  EXPECT_GT(distinctColours(), 50u);
  // The start button (sprite menu_button_start, #D0731F) spans 430..850 by 260..360; its label
  // is in the middle, so sample beside it.
  for (const auto& [x, y] : {std::pair{450, 280}, std::pair{830, 340}, std::pair{460, 310}}) {
    const Rgb p = at(x, y);
    EXPECT_NEAR(p.r, 0xD0, 6) << x << "," << y;
    EXPECT_NEAR(p.g, 0x73, 6) << x << "," << y;
    EXPECT_NEAR(p.b, 0x1F, 6) << x << "," << y;
  }
}

TEST_F(GameScreensTest, TheChapterScreenIsDrawnAfterTheStartButton) {
  // The interstitial of the start button needs a moment on the menu to load.
  if (!shoot("until-scene 1 8\nseconds 3\nclick /Canvas/Menu/Start\nuntil-scene 2 5\n"
             "expect-ad interstitial\nclose-ad\nseconds 1\n")) {
    GTEST_SKIP() << "this build has no window";
  }
  ASSERT_EQ(width_, 1280);
  EXPECT_GT(distinctColours(), 50u);
  // Not the menu any more: the start button's orange is gone from its place.
  const Rgb p = at(450, 280);
  EXPECT_FALSE(std::abs(p.r - 0xD0) < 6 && std::abs(p.g - 0x73) < 6 && std::abs(p.b - 0x1F) < 6);
}

// For the eye as much as for the check: the menu is laid out for 1280x720 and scaled to fit
// windows of other shapes, so the start button keeps its colour where the scale puts it.
TEST_F(GameScreensTest, TheMainMenuFitsWindowsOfEveryShape) {
  for (const auto& [w, h] :
       {std::pair{1280, 800}, std::pair{800, 600}, std::pair{600, 850}, std::pair{1500, 500}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    // A fresh store each time, so that no rating panel comes up over the menu.
    fs::remove_all(dir_.path() / "save");
    if (!shoot("until-scene 1 8\nseconds 1\n", size)) {
      GTEST_SKIP() << "this build has no window";
    }
    ASSERT_EQ(width_, w) << size;
    ASSERT_EQ(height_, h) << size;
    EXPECT_GT(distinctColours(), 50u) << size;
    // (450, 280) on the 1280x720 menu is inside the start button, beside its label.
    const double scale = std::min(w / 1280.0, h / 720.0);
    const Rgb p =
        at(static_cast<int>(w / 2.0 - 190 * scale), static_cast<int>(h / 2.0 - 80 * scale));
    EXPECT_NEAR(p.r, 0xD0, 6) << size;
    EXPECT_NEAR(p.g, 0x73, 6) << size;
    EXPECT_NEAR(p.b, 0x1F, 6) << size;
  }
}

}  // namespace
}  // namespace app
