#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/math/vector.h"

namespace engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

// A finger on the screen (the mouse's left button counts as one), as the current frame sees it.
struct Touch {
  int fingerId = 0;
  // Screen pixels, origin at the lower-left corner.
  Vector2 position;
  // Movement since the last frame.
  Vector2 deltaPosition;
  // Unscaled seconds since the last frame.
  float deltaTime = 0;
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode : std::uint8_t {
  None,
  // clang-format off
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  // clang-format on
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  Delete,
  Home,
  End,
  PageUp,
  PageDown,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  Minus,
  Equals,
  Mouse0,
  Mouse1,
  Mouse2,
  Count
};

// A named axis or button, resolved once so that per-frame reads look nothing up.
struct InputAxis {
  std::uint16_t index = 0;
};
struct InputButton {
  std::uint16_t index = 0;
};

// Who holds a button or drives an axis; a button is held while any source holds it.
enum class InputSource : std::uint8_t { Keyboard, Mouse, Controller, Touch, Count };

// Writes input into the frame: the window (or a test) reports what happens as it happens, and
// commitFrame turns it into what the next frame reads through Input.
class InputFeed {
 public:
  static constexpr std::size_t kMaxFingers = 10;

  // Fingers, by an id the feeder picks; positions in screen pixels, origin lower left. A finger
  // that goes down and up between two frames still shows as began, then ended.
  void fingerDown(int id, Vector2 position);
  void fingerMove(int id, Vector2 position);
  void fingerUp(int id, Vector2 position);

  void setMousePosition(Vector2 position);
  void setKey(KeyCode key, bool down);
  void setButton(InputButton button, InputSource source, bool held);
  // The value a source holds an axis at (a key pair at -1, 0 or 1, a stick's deflection).
  void setAxis(InputAxis axis, InputSource source, float value);
  // Movement that adds up until the next frame takes it (mouse motion, the wheel).
  void addAxisDelta(InputAxis axis, float delta);
  void addScroll(Vector2 delta);

  // Lets go of every key, button, axis and finger (the window lost focus).
  void releaseAll();
  // Turns what arrived since the last frame into this frame's state.
  void commitFrame(float unscaledDeltaTime);
};

// The frame's input, as game code reads it.
class Input {
 public:
  static int touchCount();
  // Index in [0, touchCount()); any other index is logged and reads an ended touch.
  static const Touch& getTouch(int index);
  static std::span<const Touch> touches();

  static Vector2 mousePosition();
  static bool getMouseButton(int button);
  static bool getMouseButtonDown(int button);
  static bool getMouseButtonUp(int button);
  // Wheel notches this frame (y up is away from the player).
  static Vector2 mouseScrollDelta();

  static bool getKey(KeyCode key);
  static bool getKeyDown(KeyCode key);
  static bool getKeyUp(KeyCode key);
  static bool anyKey();

  // Names are registered on first use; the same name always gives the same id.
  static InputAxis axis(std::string_view name);
  static InputButton button(std::string_view name);
  static const std::string& buttonName(InputButton button);

  // Keys move an axis towards its value at 3 units a second (and snap back through 0 when the
  // direction turns); sticks and movement count at once. getAxisRaw takes every source as is.
  static float getAxis(InputAxis axis);
  static float getAxisRaw(InputAxis axis);
  static bool getButton(InputButton button);
  static bool getButtonDown(InputButton button);
  static bool getButtonUp(InputButton button);
  // For one-off reads; per-frame code keeps the id instead.
  static float getAxis(std::string_view name) { return getAxis(axis(name)); }
  static bool getButton(std::string_view name) { return getButton(button(name)); }
  static bool getButtonDown(std::string_view name) { return getButtonDown(button(name)); }

  static InputFeed& feed();
  // Clears every state and what was reported (names and their ids stay); each engine starts
  // with its own cleared state.
  static void reset();
};

// The standard names the window feeds.
namespace InputNames {
inline constexpr std::string_view kHorizontal = "Horizontal";
inline constexpr std::string_view kVertical = "Vertical";
inline constexpr std::string_view kMouseX = "Mouse X";
inline constexpr std::string_view kMouseY = "Mouse Y";
inline constexpr std::string_view kScrollWheel = "Mouse Scroll Wheel";
inline constexpr std::string_view kFire1 = "Fire1";
inline constexpr std::string_view kFire2 = "Fire2";
inline constexpr std::string_view kJump = "Jump";
inline constexpr std::string_view kSubmit = "Submit";
inline constexpr std::string_view kCancel = "Cancel";
inline constexpr std::string_view kReload = "Reload";
inline constexpr std::string_view kCrouch = "Crouch";
inline constexpr std::string_view kSprint = "Sprint";
inline constexpr std::string_view kGrenade = "Grenade";
inline constexpr std::string_view kSwitchWeapon = "Switch Weapon";
inline constexpr std::string_view kHealthKit = "Health Kit";
inline constexpr std::string_view kEagleVision = "Eagle Vision";
// A controller's D-pad as a pair of axes, for moving the focus in menus.
inline constexpr std::string_view kNavigateHorizontal = "Navigate Horizontal";
inline constexpr std::string_view kNavigateVertical = "Navigate Vertical";
inline constexpr std::string_view kSwitchView = "Switch View";
}  // namespace InputNames

}  // namespace engine
