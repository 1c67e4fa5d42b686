/*
 * Feeds hand-made SDL events to a DeviceInput and checks what game code then reads through the
 * static Input calls. An event shows up in those reads after frame() has run, which lets the
 * device do its per-frame work and then commits the feed behind Input. The same named axes and
 * buttons are driven from keys, wheel, controller and mouse, so the tests also pin down how the
 * devices share them. Held state carries over from one frame to the next within a test, and
 * several checks depend on what was pressed earlier.
 */
#include "platform/render/device_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/input/input.h"

namespace engine::render {
namespace {

class DeviceInputTest : public ::testing::Test {
 protected:
  // With a scale of 1 the events' window units and the screen's pixels are the same; the mouse
  // test sets 2 to tell them apart.
  void SetUp() override { device_.setScreen(1280, 720, 1); }

  void key(SDL_Scancode code, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = code;
    EXPECT_TRUE(device_.handle(event));
  }
  void pad(SDL_GameControllerButton button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.button = static_cast<Uint8>(button);
    device_.handle(event);
  }
  void stick(SDL_GameControllerAxis axis, float value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = static_cast<Uint8>(axis);
    // SDL axes are signed 16-bit, so 1 becomes 32767 and 0.45 is cut to 14745.
    event.caxis.value = static_cast<Sint16>(value * 32767);
    device_.handle(event);
  }
  void frame(float seconds = 0.1f) {
    device_.beforeFrame(seconds);
    Input::feed().commitFrame(seconds);
  }

  // Input state belongs to the engine: each test starts with nothing held.
  Engine engine_;
  // Declared after the engine, so it is built once the engine exists and destroyed before it.
  DeviceInput device_;
};

TEST_F(DeviceInputTest, KeysHoldTheirNamedButtonsAndKeyCodes) {
  key(SDL_SCANCODE_ESCAPE, true);
  key(SDL_SCANCODE_LCTRL, true);
  frame();
  EXPECT_TRUE(Input::getButtonDown(Input::button("Cancel")));
  EXPECT_TRUE(Input::getKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::getButton(Input::button("Fire1")));
  key(SDL_SCANCODE_ESCAPE, false);
  frame();
  EXPECT_TRUE(Input::getButtonUp(Input::button("Cancel")));
  key(SDL_SCANCODE_7, true);
  key(SDL_SCANCODE_F11, true);
  frame();
  EXPECT_TRUE(Input::getKey(KeyCode::Alpha7));
  EXPECT_TRUE(Input::getKey(KeyCode::F11));
}

TEST_F(DeviceInputTest, KeyPairsDriveTheMoveAxes) {
  const InputAxis horizontal = Input::axis("Horizontal");
  const InputAxis vertical = Input::axis("Vertical");
  key(SDL_SCANCODE_D, true);
  key(SDL_SCANCODE_W, true);
  frame();
  EXPECT_FLOAT_EQ(Input::getAxisRaw(horizontal), 1);
  EXPECT_FLOAT_EQ(Input::getAxisRaw(vertical), 1);
  // Both sides held cancel out; the arrow and the letter of one side are one side.
  key(SDL_SCANCODE_LEFT, true);
  key(SDL_SCANCODE_A, true);
  frame();
  // D gives +1 and the two left keys together give -1, so the sum is 0; counting them separately
  // would give -1.
  EXPECT_FLOAT_EQ(Input::getAxisRaw(horizontal), 0);
  key(SDL_SCANCODE_D, false);
  // The left arrow is still held after this, so the axis goes to -1 and not back to 0.
  key(SDL_SCANCODE_A, false);
  frame();
  EXPECT_FLOAT_EQ(Input::getAxisRaw(horizontal), -1);
}

TEST_F(DeviceInputTest, TheWheelAndZoomKeysMoveTheZoomAxis) {
  const InputAxis zoom = Input::axis("Mouse Scroll Wheel");
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  wheel.wheel.preciseY = 2;
  device_.handle(wheel);
  frame();
  // Two notches make 0.2 on the axis, 0.1 each, while mouseScrollDelta keeps the plain 2.
  EXPECT_FLOAT_EQ(Input::getAxis(zoom), 0.2f);
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
  // Wheel movement lasts one frame: without a new event the axis is back at 0.
  frame();
  EXPECT_FLOAT_EQ(Input::getAxis(zoom), 0);
  key(SDL_SCANCODE_PAGEUP, true);
  frame(0.5f);
  EXPECT_FLOAT_EQ(Input::getAxis(zoom), 0.5f);
}

TEST_F(DeviceInputTest, ControllersMapOntoTheSameNames) {
  stick(SDL_CONTROLLER_AXIS_LEFTX, 1);
  // SDL's stick y grows downward, so -1 is a push up and has to read as a positive Vertical.
  stick(SDL_CONTROLLER_AXIS_LEFTY, -1);
  stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.9f);
  pad(SDL_CONTROLLER_BUTTON_A, true);
  pad(SDL_CONTROLLER_BUTTON_B, true);
  frame();
  // A full diagonal of (1, 1) is 1.414 long; bringing its length to 1 leaves 0.7071 on each axis.
  EXPECT_NEAR(Input::getAxis(Input::axis("Horizontal")), 0.7071f, 1e-3);
  EXPECT_NEAR(Input::getAxis(Input::axis("Vertical")), 0.7071f, 1e-3);
  EXPECT_TRUE(Input::getButton(Input::button("Fire1")));
  EXPECT_TRUE(Input::getButton(Input::button("Jump")));
  EXPECT_TRUE(Input::getButton(Input::button("Submit")));
  EXPECT_TRUE(Input::getButtonDown(Input::button("Cancel")));

  // Small deflections are dead; the right stick looks around like the mouse.
  stick(SDL_CONTROLLER_AXIS_LEFTX, 0.1f);
  stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
  stick(SDL_CONTROLLER_AXIS_RIGHTX, 1);
  stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.45f);
  frame(0.5f);
  EXPECT_FLOAT_EQ(Input::getAxis(Input::axis("Horizontal")), 0);
  EXPECT_FLOAT_EQ(Input::getAxis(Input::axis("Mouse X")), 15);
  EXPECT_TRUE(Input::getButton(Input::button("Fire1")));
  // Fire1 held at 0.45 and goes up at 0.2, so the release point lies between them. A and B are
  // still down, which shows that neither of them holds Fire1.
  stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.2f);
  frame();
  EXPECT_TRUE(Input::getButtonUp(Input::button("Fire1")));
}

TEST_F(DeviceInputTest, TheMouseIsAFingerWithTheScreenTheRightWayUp) {
  device_.setScreen(1280, 720, 2);
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 100;
  press.button.y = 10;
  device_.handle(press);
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  // The expected place is the middle of the window unit: (100 + 0.5) * 2 = 201 across, and 720 -
  // (10 + 0.5) * 2 = 699 because y runs up from the bottom.
  EXPECT_EQ(Input::getTouch(0).position, Vector2(201, 699));
  EXPECT_TRUE(Input::getMouseButton(0));

  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.state = SDL_BUTTON_LMASK;
  move.motion.x = 110;
  move.motion.y = 10;
  move.motion.xrel = 10;
  // The position keeps y at 10 while yrel says -4, which separates the two sources: the finger's
  // delta follows the positions, (110 - 100) * 2 = 20 and 0, and the Mouse axes follow the
  // relative motion, 0.1 per unit with y turned over.
  move.motion.yrel = -4;
  device_.handle(move);
  frame();
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vector2(20, 0));
  EXPECT_FLOAT_EQ(Input::getAxis(Input::axis("Mouse X")), 1);
  EXPECT_FLOAT_EQ(Input::getAxis(Input::axis("Mouse Y")), 0.4f);

  // Touches are fingers of their own, at their place in the window.
  SDL_Event touch{};
  touch.type = SDL_FINGERDOWN;
  touch.tfinger.fingerId = 77;
  touch.tfinger.x = 0.5f;
  touch.tfinger.y = 0.25f;
  device_.handle(touch);
  frame();
  // The left button was not released, so the mouse's finger still sits at index 0 and the touch
  // comes second.
  ASSERT_EQ(Input::touchCount(), 2);
  // Touch coordinates are fractions of the window: 0.5 * 1280 = 640, and 720 - 0.25 * 720 = 540.
  EXPECT_EQ(Input::getTouch(1).position, Vector2(640, 540));
  EXPECT_NE(Input::getTouch(1).fingerId, Input::getTouch(0).fingerId);
}

}  // namespace
}  // namespace engine::render
