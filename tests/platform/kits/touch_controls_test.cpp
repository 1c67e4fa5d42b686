/*
 * Runs the TouchControls prefab in a live scene and checks the ControlFrame that it gives the
 * game. A test puts fingers, keys or axes into Input::feed(), steps one frame, and reads the
 * result from TouchControls::current(). Input fed without a following frame has no effect on what
 * is read, so almost every step comes as a pair of feed and frame. Input and the current prefab
 * library are global, so the fixture resets them before and after each test.
 */
#include "platform/kits/touch_controls.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/input.h"
#include "platform/engine/input/input_system.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_file/prefab_library.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/register_ui.h"
#include "platform/kits/register_kits.h"
#include "platform/kits/touch_controls_button.h"
#include "platform/kits/touch_controls_stick.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// Screen points of the shipped layout on the 1280x720 headless screen (one canvas unit is one
// pixel there).
constexpr Vector2 kMoveZone{200, 200};
// Offsets from this point come back as look values scaled by 0.1, so a slide of 50 reads as 5.
constexpr Vector2 kLookPad{800, 500};
constexpr Vector2 kFire{1130, 150};
constexpr Vector2 kAim{950, 110};
constexpr Vector2 kCameraToggle{1080, 650};

// The shipped TouchControls prefab in a live scene, fed by fingers and keys through the engine's
// input stage.
class TouchControlsTest : public ::testing::Test {
 protected:
  // The component types are registered and the library made current before the prefab is
  // instantiated, because building it needs both. The root is checked in the first test, since a
  // constructor cannot use ASSERT macros.
  TouchControlsTest()
      : input_(engine_),
        prefabs_(COMMANDO_SOURCE_DIR "/data"),
        scene_(engine_.scenes().replaceWithEmpty("Touch")) {
    Log::setEcho(false);
    Log::clear();
    Input::reset();
    registerUiComponents();
    registerKitComponents();
    PrefabLibrary::setCurrent(&prefabs_);
    root_ = prefabs_.instantiate("TouchControls");
  }

  // The library is a member and dies right after this body, so the global pointer to it has to be
  // cleared first.
  ~TouchControlsTest() override {
    PrefabLibrary::setCurrent(nullptr);
    Input::reset();
  }

  void frame() { engine_.frame(kFrame); }

  const ControlFrame& controls() { return TouchControls::current(); }

  template <class T>
  T& part(const char* path) {
    Transform* found = root_->transform().find(path);
    EXPECT_NE(found, nullptr) << path;
    return *found->gameObject().getComponent<T>();
  }

  // Taps a button: a finger goes down for a frame and lifts.
  void tap(Vector2 at, int finger = 1) {
    // The finger stays down across one frame and lifts in the next, so the press and the release
    // are seen as separate steps.
    Input::feed().fingerDown(finger, at);
    frame();
    Input::feed().fingerUp(finger, at);
    frame();
  }

  Engine engine_;
  InputSystem input_;
  PrefabLibrary prefabs_;
  Scene& scene_;
  GameObject* root_ = nullptr;
};

TEST_F(TouchControlsTest, TheMoveStickGivesTheFingersOffsetAsAxesAndCentresWhenItLifts) {
  ASSERT_NE(root_, nullptr);
  ASSERT_EQ(TouchControls::active(), root_->getComponent<TouchControls>());
  Input::feed().fingerDown(1, kMoveZone);
  frame();
  // Landing alone gives no deflection, because the base moves under the finger and the offset is
  // measured from there.
  EXPECT_EQ(controls().move, Vector2{});

  // Half the 80-unit radius, past the 0.12 dead zone: (0.5 - 0.12) / 0.88 of the way.
  Input::feed().fingerMove(1, kMoveZone + Vector2{0, 40});
  frame();
  EXPECT_NEAR(controls().move.x, 0, 1e-4f);
  EXPECT_NEAR(controls().move.y, 0.38f / 0.88f, 1e-3f);

  // Beyond the radius the stick stays at full deflection, and the knob at the rim.
  Input::feed().fingerMove(1, kMoveZone + Vector2{-300, 0});
  frame();
  // The finger is 300 units out but the radius is 80, so the axis is limited to -1 and the knob to
  // -80.
  EXPECT_NEAR(controls().move.x, -1, 1e-4f);
  EXPECT_NEAR(controls().move.y, 0, 1e-4f);
  EXPECT_NEAR(part<RectTransform>("MoveZone/Base/Knob").anchoredPosition().x, -80, 1e-3f);

  // The floating base went to where the finger landed, and goes back when it lifts.
  const Rect base = part<RectTransform>("MoveZone/Base").screenRect();
  EXPECT_NEAR(base.center().x, kMoveZone.x, 1e-3f);
  EXPECT_NEAR(base.center().y, kMoveZone.y, 1e-3f);
  Input::feed().fingerUp(1, kMoveZone);
  frame();
  EXPECT_EQ(controls().move, Vector2{});
  // The resting place of the base, which differs from the landing point (200, 200); a base that
  // stayed where it was would fail here.
  EXPECT_EQ(part<RectTransform>("MoveZone/Base").anchoredPosition(), (Vector2{190, 180}));
  EXPECT_EQ(part<RectTransform>("MoveZone/Base/Knob").anchoredPosition(), Vector2{});
}

TEST_F(TouchControlsTest, TheLookPadTurnsByEachFramesSlideOnly) {
  Input::feed().fingerDown(2, kLookPad);
  frame();
  Input::feed().fingerMove(2, kLookPad + Vector2{50, -20});
  frame();
  // One tenth of the slide: 50 becomes 5 and -20 becomes -2.
  EXPECT_NEAR(controls().look.x, 5, 1e-4f);
  EXPECT_NEAR(controls().look.y, -2, 1e-4f);
  EXPECT_EQ(controls().move, Vector2{});
  // The finger is still down but has not moved since the last frame, so there is nothing left to
  // turn by.
  frame();
  EXPECT_EQ(controls().look, Vector2{});
}

TEST_F(TouchControlsTest, TwoFingersMoveAndLookAtOnce) {
  // Each finger keeps its own number, and the part it lands on decides what it drives: 80 units
  // are a full stick deflection, while a slide of -30 looks by -3.
  Input::feed().fingerDown(1, kMoveZone);
  Input::feed().fingerDown(2, kLookPad);
  frame();
  Input::feed().fingerMove(1, kMoveZone + Vector2{80, 0});
  Input::feed().fingerMove(2, kLookPad + Vector2{-30, 0});
  frame();
  EXPECT_NEAR(controls().move.x, 1, 1e-4f);
  EXPECT_NEAR(controls().look.x, -3, 1e-4f);
}

TEST_F(TouchControlsTest, AButtonIsHeldWhileItsFingerStaysAndSlidingItLooks) {
  // Taken before the touch, so the highlight can be told from the normal colour without naming
  // either.
  const Color base = part<Image>("Fire").color();
  Input::feed().fingerDown(3, kFire);
  frame();
  EXPECT_TRUE(controls().isHeld(ControlAction::Fire));
  EXPECT_TRUE(controls().wasPressed(ControlAction::Fire));
  EXPECT_NE(part<Image>("Fire").color(), base);

  // The fire button turns the view as its finger slides.
  Input::feed().fingerMove(3, kFire + Vector2{-40, 10});
  frame();
  EXPECT_TRUE(controls().isHeld(ControlAction::Fire));
  // A press is reported for one frame only, while held goes on until the finger lifts.
  EXPECT_FALSE(controls().wasPressed(ControlAction::Fire));
  EXPECT_NEAR(controls().look.x, -4, 1e-4f);
  EXPECT_NEAR(controls().look.y, 1, 1e-4f);

  Input::feed().fingerUp(3, kFire);
  frame();
  // The frame in which the finger lifts already counts as not held and is the only one that
  // reports the release.
  EXPECT_FALSE(controls().isHeld(ControlAction::Fire));
  EXPECT_TRUE(controls().wasReleased(ControlAction::Fire));
  EXPECT_EQ(part<Image>("Fire").color(), base);
  frame();
  EXPECT_FALSE(controls().wasReleased(ControlAction::Fire));
}

TEST_F(TouchControlsTest, ALatchingButtonHoldsFromOneTapToTheNext) {
  tap(kAim);
  // The finger has lifted by now, so it is the latch that holds the action.
  EXPECT_TRUE(controls().isHeld(ControlAction::Aim));
  frame();
  EXPECT_TRUE(controls().isHeld(ControlAction::Aim));
  tap(kAim);
  EXPECT_FALSE(controls().isHeld(ControlAction::Aim));

  // The second tap switched the latch off, so this one switches it on again before code releases
  // it.
  tap(kAim);
  root_->getComponent<TouchControls>()->releaseLatch(ControlAction::Aim);
  frame();
  EXPECT_FALSE(controls().isHeld(ControlAction::Aim));
}

TEST_F(TouchControlsTest, AWidgetDrawnOverTheControlsTakesTheFinger) {
  GameObject& overlay = scene_.createRoot("Pause");
  // A higher sort order puts this canvas in front, so its widget is asked first when a finger
  // lands.
  overlay.addComponent<Canvas>().setSortOrder(5);
  GameObject& pause = overlay.addChild("PauseButton");
  auto& rect = pause.addComponent<RectTransform>();
  // The position is given from the middle of the 1280x720 screen, so (640, 360) is taken off:
  // (1130, 150) becomes (490, -210). The 200-unit square then covers the centre of the fire
  // button.
  rect.setAnchoredPosition(kFire - Vector2{640, 360});
  rect.setSizeDelta({200, 200});
  pause.addComponent<Image>();
  pause.addComponent<Button>();
  Input::feed().fingerDown(1, kFire);
  frame();
  EXPECT_FALSE(controls().isHeld(ControlAction::Fire));
}

TEST_F(TouchControlsTest, KeysAndTheWheelDriveTheSameActionsAndLightTheButton) {
  const Color base = part<Image>("Fire").color();
  // Three kinds of device input at once: a named button for Fire, a plain key for Use, and a wheel
  // movement added to an axis.
  Input::feed().setButton(Input::button(InputNames::kFire1), InputSource::Keyboard, true);
  Input::feed().setKey(KeyCode::E, true);
  Input::feed().addAxisDelta(Input::axis(InputNames::kScrollWheel), 0.3f);
  frame();
  EXPECT_TRUE(controls().isHeld(ControlAction::Fire));
  EXPECT_TRUE(controls().wasPressed(ControlAction::Use));
  EXPECT_NEAR(TouchControls::scrollWheel(), 0.3f, 1e-5f);
  EXPECT_NE(part<Image>("Fire").color(), base);
  // The keys stay down, so held continues and pressed ends. The wheel was a single movement, not a
  // state, and falls back to 0.
  frame();
  EXPECT_FALSE(controls().wasPressed(ControlAction::Use));
  EXPECT_TRUE(controls().isHeld(ControlAction::Use));
  EXPECT_EQ(TouchControls::scrollWheel(), 0);
}

TEST_F(TouchControlsTest, TheCameraToggleFingerZoomsAsItSlidesUp) {
  Input::feed().fingerDown(4, kCameraToggle);
  frame();
  EXPECT_TRUE(controls().wasPressed(ControlAction::CameraToggle));
  Input::feed().fingerMove(4, kCameraToggle + Vector2{0, 30});
  frame();
  EXPECT_TRUE(controls().isHeld(ControlAction::CameraToggle));
  // A slide of 30 units up gives 0.3 on the wheel axis, one hundredth per unit.
  EXPECT_NEAR(TouchControls::scrollWheel(), 0.3f, 1e-5f);
}

TEST_F(TouchControlsTest, SwitchedOffTheControlsLetGoAndTheDevicesStillCount) {
  Input::feed().fingerDown(1, kMoveZone);
  Input::feed().fingerDown(3, kFire);
  frame();
  Input::feed().fingerMove(1, kMoveZone + Vector2{80, 0});
  frame();
  // At this moment the stick is fully to the right and Fire is held, so both have something to let
  // go of.
  root_->setActive(false);
  EXPECT_EQ(TouchControls::active(), nullptr);
  Input::feed().setAxis(Input::axis(InputNames::kVertical), InputSource::Controller, 1);
  frame();
  EXPECT_FALSE(controls().isHeld(ControlAction::Fire));
  // The controller gives the 1 on y. The 0 on x shows that the stick, still pushed right by its
  // finger, no longer counts.
  EXPECT_EQ(controls().move, (Vector2{0, 1}));

  // Back on, fingers still down from before do not hold anything.
  root_->setActive(true);
  // The controller axis is cleared so that a remaining move could only come from the finger.
  Input::feed().setAxis(Input::axis(InputNames::kVertical), InputSource::Controller, 0);
  frame();
  EXPECT_FALSE(controls().isHeld(ControlAction::Fire));
  EXPECT_EQ(controls().move, Vector2{});
}

}  // namespace
}  // namespace engine
