/*
 * Drives the input layer the way a platform would: tests push raw events into the feed, run a
 * frame, and read the outcome from the static Input calls or from UI widgets. Events don't show
 * until the next frame, so each check follows one, and events fed between two frames are merged or
 * spread over later frames. The second fixture adds a canvas with panels at known screen
 * positions, so finger positions can be aimed at buttons, sliders and toggles. Input is static and
 * outlives a test, so it is reset before and after each one.
 */
#include "platform/engine/input/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/input_system.h"
#include "platform/engine/input/ui_pointer.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/ui/ui_screen.h"

namespace engine {
namespace {

// A tenth of a second, long enough for the easing of an axis to move by a round 0.3 per frame.
constexpr double kFrame = 0.1;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
    Input::reset();
    UiScreen::setSize(UiScreen::kDefaultWidth, UiScreen::kDefaultHeight);
  }
  void TearDown() override { Input::reset(); }

  void frame() { engine_.frame(kFrame); }
  InputFeed& feed() { return Input::feed(); }

  Engine engine_;
  // Built on engine_ and so declared after it. The tests never call it to update; running the
  // engine's frame is enough.
  InputSystem system_{engine_};
  Scene& scene_ = engine_.scenes().replaceWithEmpty("input");
};

TEST_F(InputTest, FingersGoThroughTheirPhasesFrameByFrame) {
  feed().fingerDown(3, {10, 20});
  frame();
  // Touches are looked up by position in the current list, while fingerId keeps the number the
  // feed gave. Finger 3 is therefore touch 0.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::getTouch(0).fingerId, 3);
  EXPECT_EQ(Input::getTouch(0).position, Vector2(10, 20));

  frame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);

  feed().fingerMove(3, {14, 17});
  feed().fingerMove(3, {15, 25});
  frame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
  // Both moves fall in one frame and are merged: from (10, 20) to (15, 25) makes (5, 5), and the
  // stop at (14, 17) isn't seen.
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vector2(5, 5));
  EXPECT_FLOAT_EQ(Input::getTouch(0).deltaTime, static_cast<float>(kFrame));

  feed().fingerUp(3, {16, 25});
  frame();
  // A lifted finger stays listed for one more frame, with its last movement, so that a reader can
  // notice the end. Then it goes.
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vector2(1, 0));
  frame();
  EXPECT_EQ(Input::touchCount(), 0);

  // A quick tap between two frames still shows its beginning and its end.
  feed().fingerDown(0, {1, 1});
  feed().fingerUp(0, {1, 1});
  frame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
  frame();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  frame();
  EXPECT_EQ(Input::touchCount(), 0);

  // An index out of range, too high or negative, gives a touch that reads as ended, so callers
  // needn't check the count first.
  EXPECT_EQ(Input::getTouch(4).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::getTouch(-1).phase, TouchPhase::Ended);
  EXPECT_EQ(Log::count("Input.GetTouch(4) with 0 touches: reads an ended touch"), 1u);
}

TEST_F(InputTest, KeysShowTheirEdgesForOneFrame) {
  feed().setKey(KeyCode::Space, true);
  frame();
  EXPECT_TRUE(Input::getKey(KeyCode::Space));
  EXPECT_TRUE(Input::getKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::anyKey());
  frame();
  EXPECT_TRUE(Input::getKey(KeyCode::Space));
  EXPECT_FALSE(Input::getKeyDown(KeyCode::Space));
  feed().setKey(KeyCode::Space, false);
  frame();
  EXPECT_FALSE(Input::getKey(KeyCode::Space));
  EXPECT_TRUE(Input::getKeyUp(KeyCode::Space));

  // Pressed and let go between frames: both edges, never held.
  feed().setKey(KeyCode::Mouse1, true);
  feed().setKey(KeyCode::Mouse1, false);
  frame();
  // Mouse buttons are keys too: Mouse1 in the feed is button 1 here. The edges are recorded apart
  // from the held state, or a press this short would be lost.
  EXPECT_TRUE(Input::getMouseButtonDown(1));
  EXPECT_TRUE(Input::getMouseButtonUp(1));
  EXPECT_FALSE(Input::getMouseButton(1));
  EXPECT_FALSE(Input::getMouseButton(7));
}

TEST_F(InputTest, AButtonIsHeldWhileAnySourceHoldsIt) {
  const InputButton jump = Input::button("Jump");
  // Asking for a name again gives the same id and registers nothing new.
  EXPECT_EQ(Input::button("Jump").index, jump.index);
  EXPECT_EQ(Input::buttonName(jump), "Jump");

  feed().setButton(jump, InputSource::Keyboard, true);
  feed().setButton(jump, InputSource::Controller, true);
  frame();
  EXPECT_TRUE(Input::getButtonDown(jump));
  // The controller still holds the button, so letting go of the key makes no up edge. That edge
  // comes only when the last source lets go.
  feed().setButton(jump, InputSource::Keyboard, false);
  frame();
  EXPECT_TRUE(Input::getButton(jump));
  EXPECT_FALSE(Input::getButtonUp(jump));
  feed().setButton(jump, InputSource::Controller, false);
  frame();
  EXPECT_FALSE(Input::getButton("Jump"));
  EXPECT_TRUE(Input::getButtonUp(jump));

  EXPECT_FALSE(Input::getButton(InputButton{999}));
  EXPECT_FALSE(Input::getButtonDown(InputButton{999}));
  // Two reads with the bad id leave a single line in the log.
  EXPECT_EQ(Log::count("Input: button id 999 was never registered"), 1u);
}

TEST_F(InputTest, KeysEaseAnAxisWhileSticksAndMovementCountAtOnce) {
  const InputAxis horizontal = Input::axis("Horizontal");
  feed().setAxis(horizontal, InputSource::Keyboard, 1);
  frame();
  // A key moves the axis by 3 per second: 3 * 0.1 s = 0.3 after one frame. The raw value is 1
  // straight away.
  EXPECT_NEAR(Input::getAxis(horizontal), 0.3f, 1e-5);
  EXPECT_FLOAT_EQ(Input::getAxisRaw(horizontal), 1);
  // Steps of 0.3 pass 1 on the fourth frame, and the value is held at 1 from there on.
  for (int i = 0; i < 5; ++i) {
    frame();
  }
  EXPECT_FLOAT_EQ(Input::getAxis(horizontal), 1);
  // Turning round snaps through zero.
  feed().setAxis(horizontal, InputSource::Keyboard, -1);
  frame();
  // Easing down from 1 would give 0.7. Snapping to 0 first and then taking one step gives -0.3.
  EXPECT_NEAR(Input::getAxis(horizontal), -0.3f, 1e-5);

  // A stick pushed further than the keys wins, at once.
  feed().setAxis(horizontal, InputSource::Controller, 0.9f);
  frame();
  // The keys have eased only to -0.6 by this frame, and the stick's 0.9 is larger in size. It wins
  // although the keys' raw value is -1.
  EXPECT_FLOAT_EQ(Input::getAxis(horizontal), 0.9f);
  feed().setAxis(horizontal, InputSource::Controller, 0);
  feed().setAxis(horizontal, InputSource::Keyboard, 0);

  const InputAxis wheel = Input::axis("Mouse Scroll Wheel");
  feed().addAxisDelta(wheel, 0.1f);
  feed().addAxisDelta(wheel, 0.1f);
  frame();
  // Deltas add up within a frame, 0.1 + 0.1 = 0.2, and count for that frame alone.
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse Scroll Wheel"), 0.2f);
  frame();
  EXPECT_FLOAT_EQ(Input::getAxis(wheel), 0);
}

TEST_F(InputTest, ReleasingEverythingCancelsFingersAndLetsGoOfButtons) {
  const InputButton fire = Input::button("Fire1");
  const InputAxis vertical = Input::axis("Vertical");
  // Holds one input of each kind, so the release has to deal with all four.
  feed().setButton(fire, InputSource::Mouse, true);
  feed().setAxis(vertical, InputSource::Controller, 1);
  feed().setKey(KeyCode::W, true);
  feed().fingerDown(1, {5, 5});
  frame();
  feed().releaseAll();
  frame();
  EXPECT_TRUE(Input::getButtonUp(fire));
  EXPECT_TRUE(Input::getKeyUp(KeyCode::W));
  EXPECT_FLOAT_EQ(Input::getAxisRaw(vertical), 0);
  ASSERT_EQ(Input::touchCount(), 1);
  // Canceled and not Ended, which lets a reader tell an interruption from a finger that was
  // lifted. It too is listed for one frame.
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

// ---- Fingers on the UI

class UiPointerTest : public InputTest {
 protected:
  // The base sets the screen size and must run first. With a constant pixel size the canvas
  // doesn't scale, so the rectangles in the tests are screen pixels.
  void SetUp() override {
    InputTest::SetUp();
    canvas_ = &scene_.createRoot("Canvas");
    canvas_->addComponent<Canvas>().setScaleMode(CanvasScaleMode::ConstantPixelSize);
  }

  // With anchors and pivot at (0, 0), the anchored position is the rectangle's minimum corner and
  // the size delta is its full size, so the panel covers exactly the given screen rectangle.
  GameObject& panel(const std::string& name, Rect screen) {
    GameObject& object = canvas_->addChild(name);
    auto& rect = object.addComponent<RectTransform>();
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({0, 0});
    rect.setPivot({0, 0});
    rect.setAnchoredPosition(screen.min());
    rect.setSizeDelta(screen.size());
    object.addComponent<Image>();
    return object;
  }

  // All buttons add to the same counter, so a click on the wrong one shows up as well.
  Button& button(const std::string& name, Rect screen) {
    Button& b = panel(name, screen).addComponent<Button>();
    b.onClick().addListener([this] { ++clicks_; });
    return b;
  }

  // Puts the press and the lift in separate frames, so each is handled before the next is fed.
  void tap(Vector2 down, Vector2 up) {
    feed().fingerDown(0, down);
    frame();
    feed().fingerUp(0, up);
    frame();
  }

  GameObject* canvas_ = nullptr;
  int clicks_ = 0;
};

TEST_F(UiPointerTest, AFingerTapsTheWidgetItWentDownAndCameUpOn) {
  Button& play = button("Play", Rect(100, 100, 200, 80));
  button("Quit", Rect(400, 100, 200, 80));

  // Play covers x 100 to 300 and y 100 to 180, so both points lie on it and the movement between
  // them doesn't spoil the tap.
  tap({150, 120}, {250, 170});
  EXPECT_EQ(clicks_, 1);
  // Slid off the button before lifting, or onto it from elsewhere: no click.
  tap({150, 120}, {450, 120});
  tap({50, 50}, {150, 120});
  EXPECT_EQ(clicks_, 1);

  feed().fingerDown(0, {150, 120});
  frame();
  // The button shows as pressed only while the finger is over it. Leaving and coming back before
  // the lift still makes a click, the second one.
  EXPECT_TRUE(system_.pointer().pressing(play));
  feed().fingerMove(0, {50, 50});
  frame();
  EXPECT_FALSE(system_.pointer().pressing(play));
  feed().fingerMove(0, {160, 130});
  frame();
  EXPECT_TRUE(system_.pointer().pressing(play));
  feed().fingerUp(0, {160, 130});
  frame();
  EXPECT_FALSE(system_.pointer().pressing(play));
  EXPECT_EQ(clicks_, 2);

  play.setInteractable(false);
  // A button that isn't interactable ignores a tap that would otherwise count.
  tap({150, 120}, {150, 120});
  EXPECT_EQ(clicks_, 2);
}

TEST_F(UiPointerTest, SlidersFollowTheFingerAndTogglesSwitch) {
  GameObject& track = panel("Volume", Rect(100, 300, 400, 40));
  Slider& slider = track.addComponent<Slider>();
  Toggle& toggle = panel("Music", Rect(600, 300, 50, 50)).addComponent<Toggle>();

  feed().fingerDown(2, {200, 320});
  frame();
  // The track runs from x = 100 over 400 pixels: (200 - 100) / 400 = 0.25.
  EXPECT_NEAR(slider.value(), 0.25f, 1e-3);
  // The drag goes on outside the slider, to its end.
  feed().fingerMove(2, {450, 900});
  frame();
  // Only x counts once the drag has begun: (450 - 100) / 400 = 0.875, although y = 900 is far off
  // the track.
  EXPECT_NEAR(slider.value(), 0.875f, 1e-3);
  // Past the right end at x = 500 the value is held at 1. The move and the lift are fed together,
  // so two frames are run to let both take effect.
  feed().fingerMove(2, {900, 320});
  feed().fingerUp(2, {900, 320});
  frame();
  frame();
  EXPECT_FLOAT_EQ(slider.value(), 1);

  tap({620, 320}, {625, 325});
  EXPECT_TRUE(toggle.isOn());
}

TEST_F(UiPointerTest, AnInterceptorTakesTheTapsLandingOnIt) {
  // Claims the strip below y = 50. The button under it reaches up to 100, so the upper half
  // remains free for ordinary taps.
  class Banner final : public PointerInterceptor {
   public:
    bool capturesAt(Vector2 p) const override { return p.y < 50; }
    void tapAt(Vector2) override { ++taps; }
    int taps = 0;
  } banner;
  system_.pointer().setInterceptor(&banner);
  button("Under", Rect(0, 0, 400, 100));

  tap({100, 20}, {100, 30});
  // The tap at y = 20 goes to the banner and doesn't reach the button. At y = 70 it is the other
  // way round.
  EXPECT_EQ(banner.taps, 1);
  EXPECT_EQ(clicks_, 0);
  tap({100, 70}, {100, 70});
  EXPECT_EQ(banner.taps, 1);
  EXPECT_EQ(clicks_, 1);
  // The banner is a local that dies with this test body, before the fixture's system_, so the
  // pointer must let go of its address here.
  system_.pointer().setInterceptor(nullptr);
}

}  // namespace
}  // namespace engine
