#include "campaign/loading_slider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"

namespace game {
namespace {

// A loading screen built in code: a slider with the given range and a text, under an inactive
// screen object that a test shows and hides like the scene transition does.
class LoadingSliderTest : public ::testing::Test {
 protected:
  void build(float maximum, bool wholeNumbers) {
    auto& scene = engine_.scenes().replaceWithEmpty("loading");
    screen_ = &scene.createRoot("LoadingScreen");
    screen_->setActive(false);
    engine::GameObject& barObject = screen_->addChild("Bar");
    barObject.addComponent<engine::RectTransform>();
    bar_ = &barObject.addComponent<engine::Slider>();
    bar_->setMaxValue(maximum);
    bar_->setWholeNumbers(wholeNumbers);
    text_ = &screen_->addChild("Text").addComponent<engine::Text>();
    auto& loading = screen_->addComponent<LoadingSlider>();
    loading.LoadingSliderBar = bar_;
    loading.LoadingText = text_;
  }

  // The text at the end of the frame in which the screen is shown, then after each later frame.
  std::vector<std::string> show(int frames) {
    std::vector<std::string> seen;
    screen_->setActive(true);
    seen.push_back(text_->text());
    for (int i = 0; i < frames; ++i) {
      engine_.frame(1.0 / 60.0);
      seen.push_back(text_->text());
    }
    return seen;
  }

  engine::Engine engine_;
  engine::GameObject* screen_ = nullptr;
  engine::Slider* bar_ = nullptr;
  engine::Text* text_ = nullptr;
};

TEST_F(LoadingSliderTest, CountsUpOneStepAFrameAndStopsAtTheMaximum) {
  build(5, true);
  bar_->setValue(3);
  text_->setText("stale");
  EXPECT_EQ(show(7),
            (std::vector<std::string>{"0%", "20%", "40%", "60%", "80%", "100%", "100%", "100%"}));
  EXPECT_EQ(bar_->value(), 5);
}

TEST_F(LoadingSliderTest, StartsAgainFromZeroEachTimeTheScreenIsShown) {
  build(5, true);
  show(6);
  screen_->setActive(false);
  engine_.frame(1.0 / 60.0);
  EXPECT_EQ(show(2), (std::vector<std::string>{"0%", "20%", "40%"}));
}

TEST_F(LoadingSliderTest, ShowsAFractionalMaximumAsAPlainNumber) {
  build(2.5f, false);
  EXPECT_EQ(show(4), (std::vector<std::string>{"0%", "20%", "40%", "50%", "50%"}));
}

}  // namespace
}  // namespace game
