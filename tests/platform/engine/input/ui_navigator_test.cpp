/*
 * Drives a UI navigator through a real engine, one frame at a time, and checks which widget holds
 * the focus and which buttons were clicked. The fixture builds a menu and a hidden dialog, then
 * runs one frame so that the focus has settled before a test begins. Tests feed raw input through
 * the helpers, which run frames themselves, and then read focused() and the clicked_ log. Input is
 * global state, so it is reset both before and after each test.
 */
#include "platform/engine/input/ui_navigator.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/input.h"
#include "platform/engine/input/input_system.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/navigation_scope.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/ui/ui_screen.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;

// A menu of four buttons in two rows, a slider and a toggle below them, all under one scope
// whose cancel button is "Back"; and a dialog that opens over it with its own scope.
//
//   Play   Armory
//   Shop   Back
//   [ Volume ]  Music
class UiNavigatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
    Input::reset();
    UiScreen::setSize(UiScreen::kDefaultWidth, UiScreen::kDefaultHeight);
    canvas_ = &scene_.createRoot("Canvas");
    // With a constant pixel size and the default screen size set above, the rectangles below can
    // be read as screen pixels, with y growing upwards: Play at y 500 is above Shop at y 350.
    canvas_->addComponent<Canvas>().setScaleMode(CanvasScaleMode::ConstantPixelSize);
    play_ = &button(*canvas_, "Play", Rect(100, 500, 200, 80));
    armory_ = &button(*canvas_, "Armory", Rect(400, 500, 200, 80));
    shop_ = &button(*canvas_, "Shop", Rect(100, 350, 200, 80));
    back_ = &button(*canvas_, "Back", Rect(400, 350, 200, 80));
    volume_ = &panel(*canvas_, "Volume", Rect(100, 200, 300, 40)).addComponent<Slider>();
    volume_->setWholeNumbers(true);
    volume_->setMaxValue(10);
    volume_->setValue(5);
    music_ = &panel(*canvas_, "Music", Rect(500, 200, 40, 40)).addComponent<Toggle>();
    menu_ = &canvas_->addComponent<NavigationScope>();
    menu_->setCancelButton(back_);

    dialog_ = &panel(*canvas_, "Dialog", Rect(0, 0, 1280, 720));
    ok_ = &button(*dialog_, "Ok", Rect(500, 300, 200, 80));
    close_ = &button(*dialog_, "Close", Rect(800, 300, 200, 80));
    dialog_->addComponent<NavigationScope>().setCancelButton(close_);
    // The dialog is built complete but inactive, so its scope does not compete with the menu's
    // until a test activates it.
    dialog_->setActive(false);
    frame();
  }
  void TearDown() override { Input::reset(); }

  GameObject& panel(GameObject& parent, const std::string& name, Rect screen) {
    GameObject& object = parent.addChild(name);
    auto& rect = object.addComponent<RectTransform>();
    // With both anchors and the pivot at the parent's lower left corner, the anchored position is
    // the rectangle's lower left corner and the size delta is its full size.
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({0, 0});
    rect.setPivot({0, 0});
    rect.setAnchoredPosition(screen.min());
    rect.setSizeDelta(screen.size());
    object.addComponent<Image>();
    return object;
  }
  Button& button(GameObject& parent, const std::string& name, Rect screen) {
    Button& b = panel(parent, name, screen).addComponent<Button>();
    // The name is captured by value because the listener outlives this call. The trailing space
    // keeps clicks apart, so two of them read "Close Back ".
    b.onClick().addListener([this, name] { clicked_ += name + " "; });
    return b;
  }

  void frame() { engine_.frame(kFrame); }
  // A key that feeds a button (Return, Escape) pressed and let go over two frames.
  void press(std::string_view buttonName) {
    // The release needs a frame of its own: setting and clearing the button before a single frame
    // would leave the navigator no frame in which it is down.
    Input::feed().setButton(Input::button(buttonName), InputSource::Keyboard, true);
    frame();
    Input::feed().setButton(Input::button(buttonName), InputSource::Keyboard, false);
    frame();
  }
  void key(KeyCode code) {
    Input::feed().setKey(code, true);
    frame();
    Input::feed().setKey(code, false);
    frame();
  }
  // An arrow key: the keyboard holds the axis at -1 or 1 for a frame.
  void arrow(std::string_view axisName, float value) {
    Input::feed().setAxis(Input::axis(axisName), InputSource::Keyboard, value);
    frame();
    // Back to 0 for a frame, so that the next arrow counts as a new push and not as the same one
    // still held.
    Input::feed().setAxis(Input::axis(axisName), InputSource::Keyboard, 0);
    frame();
  }
  Selectable* focused() { return system_.navigator().focused(); }

  // The order of these three matters: the input system is built on the engine, and the scene
  // reference comes from it.
  Engine engine_;
  InputSystem system_{engine_};
  Scene& scene_ = engine_.scenes().replaceWithEmpty("menu");
  GameObject* canvas_ = nullptr;
  GameObject* dialog_ = nullptr;
  Button *play_ = nullptr, *armory_ = nullptr, *shop_ = nullptr, *back_ = nullptr;
  Button *ok_ = nullptr, *close_ = nullptr;
  Slider* volume_ = nullptr;
  Toggle* music_ = nullptr;
  NavigationScope* menu_ = nullptr;
  std::string clicked_;
};

TEST_F(UiNavigatorTest, TheFirstKeyShowsTheFocusAndTheNextOnesMoveIt) {
  EXPECT_EQ(focused(), play_);
  EXPECT_FALSE(system_.navigator().focusShown());
  arrow(InputNames::kHorizontal, 1);
  EXPECT_EQ(focused(), play_) << "the first key only shows where the focus is";
  EXPECT_TRUE(system_.navigator().focusShown());

  const struct {
    std::string_view axis;
    float value;
    Selectable* expected;
  } steps[] = {
      {InputNames::kHorizontal, 1, armory_},       {InputNames::kVertical, -1, back_},
      {InputNames::kHorizontal, -1, shop_},        {InputNames::kVertical, -1, volume_},
      {InputNames::kVertical, -1, volume_},  // nothing further down: the focus stays
      {InputNames::kVertical, 1, shop_},           {InputNames::kNavigateHorizontal, 1, back_},
      {InputNames::kNavigateVertical, 1, armory_},
  };
  // The steps form one path, each starting where the last one ended, so a wrong move also upsets
  // the steps after it. Both pairs of axes, the plain and the Navigate ones, must move the focus.
  for (const auto& step : steps) {
    arrow(step.axis, step.value);
    EXPECT_EQ(focused(), step.expected) << step.axis << " " << step.value;
  }
  // Moving the focus must not click the buttons it passes.
  EXPECT_TRUE(clicked_.empty());
}

TEST_F(UiNavigatorTest, TabGoesThroughEveryWidgetInReadingOrderAndWraps) {
  key(KeyCode::Tab);  // shows the focus
  const Selectable* order[] = {armory_, shop_, back_, volume_, music_, play_};
  for (const Selectable* expected : order) {
    key(KeyCode::Tab);
    EXPECT_EQ(focused(), expected);
  }
  // Shift stays down while Tab is pressed, which reverses the order: from Play, the first widget,
  // the focus wraps back to Music, the last.
  Input::feed().setKey(KeyCode::LeftShift, true);
  key(KeyCode::Tab);
  EXPECT_EQ(focused(), music_);
}

TEST_F(UiNavigatorTest, SubmitPressesTheFocusedWidgetAndSlidersStepWithLeftAndRight) {
  press(InputNames::kSubmit);
  EXPECT_TRUE(clicked_.empty()) << "the first press only shows the focus";
  press(InputNames::kSubmit);
  EXPECT_EQ(clicked_, "Play ");

  // Four tabs from Play: Armory, Shop, Back, Volume.
  for (int i = 0; i < 4; ++i) {
    key(KeyCode::Tab);
  }
  ASSERT_EQ(focused(), volume_);
  arrow(InputNames::kHorizontal, 1);
  arrow(InputNames::kHorizontal, 1);
  arrow(InputNames::kHorizontal, -1);
  // 5 + 1 + 1 - 1 = 6. The slider uses up the horizontal moves, so the focus stays on it although
  // Music lies to its right.
  EXPECT_EQ(volume_->value(), 6);
  EXPECT_EQ(focused(), volume_);

  key(KeyCode::Tab);
  press(InputNames::kSubmit);
  EXPECT_TRUE(music_->isOn());
}

TEST_F(UiNavigatorTest, ADialogOverTheMenuTakesTheFocusAndCancelClosesItFirst) {
  press(InputNames::kSubmit);
  dialog_->setActive(true);
  // The navigator notices the newly active scope during a frame, so the focus is read only after
  // one has run.
  frame();
  EXPECT_EQ(focused(), ok_);
  // Only the dialog's widgets: nothing of the menu lies to the right of Close.
  arrow(InputNames::kHorizontal, 1);
  arrow(InputNames::kHorizontal, 1);
  EXPECT_EQ(focused(), close_);

  // Added after the fixture's own listener, so one click both logs "Close " and hides the dialog.
  close_->onClick().addListener([this] { dialog_->setActive(false); });
  press(InputNames::kCancel);
  EXPECT_EQ(clicked_, "Close ");
  EXPECT_FALSE(dialog_->activeInHierarchy());
  EXPECT_EQ(focused(), play_);
  // With the dialog gone, the same key reaches the menu's cancel button.
  press(InputNames::kCancel);
  EXPECT_EQ(clicked_, "Close Back ");
}

TEST_F(UiNavigatorTest, AScopeThatTakesNoFocusAnswersOnlyCancel) {
  menu_->setTakesFocus(false);
  arrow(InputNames::kHorizontal, 1);
  press(InputNames::kSubmit);
  // Pressed twice because in a scope that takes focus the first press only shows it; here the
  // second must do nothing either.
  press(InputNames::kSubmit);
  EXPECT_EQ(focused(), nullptr);
  EXPECT_TRUE(clicked_.empty());
  press(InputNames::kCancel);
  EXPECT_EQ(clicked_, "Back ");
}

TEST_F(UiNavigatorTest, AFocusedWidgetThatGoesAwayHandsTheFocusOnAndATapHidesIt) {
  arrow(InputNames::kHorizontal, 1);
  play_->setInteractable(false);
  frame();
  EXPECT_EQ(focused(), armory_);
  EXPECT_TRUE(system_.navigator().focusShown());

  // The point (50, 50) lies outside all the widgets, whose lowest left corner is (100, 200), so
  // the tap hides the focus without clicking anything.
  Input::feed().fingerDown(0, {50, 50});
  frame();
  Input::feed().fingerUp(0, {50, 50});
  frame();
  EXPECT_FALSE(system_.navigator().focusShown());
}

TEST_F(UiNavigatorTest, HoldingADirectionRepeatsTheMove) {
  arrow(InputNames::kVertical, -1);  // shows the focus on Play
  // The axis is set once and never released, so it stays held through the loops below.
  Input::feed().setAxis(Input::axis(InputNames::kVertical), InputSource::Controller, -0.9f);
  frame();
  EXPECT_EQ(focused(), shop_);
  for (int i = 0; i < 20; ++i) {  // a third of a second: before the first repeat
    frame();
  }
  EXPECT_EQ(focused(), shop_);
  // These frames bring the hold to 30 frames, half a second, after the first move. The first
  // repeat must therefore come between 20 and 30 frames, and it takes the focus from Shop to
  // Volume.
  for (int i = 0; i < 10; ++i) {
    frame();
  }
  EXPECT_EQ(focused(), volume_);
}

}  // namespace
}  // namespace engine
