/*
 * Translates SDL events into the engine's InputFeed. handle sorts each event: mouse and touch
 * positions become screen pixels and fingers, while keys and controller events go through the
 * binding tables to named axes and buttons. Controls that act by being held leave their state in
 * pairs_ and stick_, and beforeFrame turns that into a share for each frame. All controllers write
 * to the same stick, trigger and d-pad state, so they act as one pad.
 */
#include "platform/render/device_input.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/engine/log.h"

namespace engine::render {
namespace {

// Mouse movement and wheel notches in the units of the classic axes.
constexpr float kMouseAxisPerPixel = 0.1f;
// Half a notch from a precise wheel therefore moves the axis by 0.05.
constexpr float kWheelPerNotch = 0.1f;
// A held zoom key or d-pad direction, per second.
constexpr float kZoomPerSecond = 1.0f;
// A stick pushed fully to one side looks as fast as the mouse moving this many pixels a second.
constexpr float kStickLookPixelsPerSecond = 300.0f;
// Measured on the length of the stick's deflection, not on each axis alone.
constexpr float kStickDeadZone = 0.2f;
// Press and release points differ, so a trigger resting near one value does not flicker between
// the two states.
constexpr float kTriggerPress = 0.5f;
constexpr float kTriggerRelease = 0.4f;
// Touches are numbered from 1 by fingerFor, so they never collide with the mouse.
constexpr int kMouseFinger = 0;

struct KeyName {
  SDL_Scancode code;
  KeyCode key;
};

// Keys that keyCodeOf cannot reach by range. Both Enter keys report Return.
constexpr KeyName kKeys[] = {
    {SDL_SCANCODE_SPACE, KeyCode::Space},
    {SDL_SCANCODE_RETURN, KeyCode::Return},
    {SDL_SCANCODE_KP_ENTER, KeyCode::Return},
    {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDL_SCANCODE_TAB, KeyCode::Tab},
    {SDL_SCANCODE_DELETE, KeyCode::Delete},
    {SDL_SCANCODE_HOME, KeyCode::Home},
    {SDL_SCANCODE_END, KeyCode::End},
    {SDL_SCANCODE_PAGEUP, KeyCode::PageUp},
    {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
    {SDL_SCANCODE_UP, KeyCode::UpArrow},
    {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
    {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
    {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
    {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
    {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
    {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
    {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
    {SDL_SCANCODE_LALT, KeyCode::LeftAlt},
    {SDL_SCANCODE_RALT, KeyCode::RightAlt},
    {SDL_SCANCODE_MINUS, KeyCode::Minus},
    {SDL_SCANCODE_EQUALS, KeyCode::Equals},
};

// Letters, digits 1 to 9 and function keys are mapped by offset, so the KeyCode values must run in
// the same unbroken order: SDL_SCANCODE_C is A + 2 on both sides. A key found nowhere gives None.
KeyCode keyCodeOf(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
  }
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
  }
  // SDL places 0 after 9, so it cannot share the offset from 1.
  if (code == SDL_SCANCODE_0) {
    return KeyCode::Alpha0;
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
  }
  for (const KeyName& entry : kKeys) {
    if (entry.code == code) {
      return entry.key;
    }
  }
  return KeyCode::None;
}

// Keys that hold a named button.
struct KeyButton {
  SDL_Scancode code;
  std::string_view button;
};

// The constructor resolves these names into keyButtons_ at the same indices, so the table's order
// and that vector's must agree. A button may have several keys, as Tab and Q do.
constexpr KeyButton kKeyButtons[] = {
    {SDL_SCANCODE_LCTRL, InputNames::kFire1},      {SDL_SCANCODE_LALT, InputNames::kFire2},
    {SDL_SCANCODE_SPACE, InputNames::kJump},       {SDL_SCANCODE_RETURN, InputNames::kSubmit},
    {SDL_SCANCODE_KP_ENTER, InputNames::kSubmit},  {SDL_SCANCODE_ESCAPE, InputNames::kCancel},
    {SDL_SCANCODE_R, InputNames::kReload},         {SDL_SCANCODE_C, InputNames::kCrouch},
    {SDL_SCANCODE_LSHIFT, InputNames::kSprint},    {SDL_SCANCODE_G, InputNames::kGrenade},
    {SDL_SCANCODE_TAB, InputNames::kSwitchWeapon}, {SDL_SCANCODE_Q, InputNames::kSwitchWeapon},
    {SDL_SCANCODE_H, InputNames::kHealthKit},      {SDL_SCANCODE_V, InputNames::kEagleVision},
    {SDL_SCANCODE_T, InputNames::kSwitchView},
};

// Keys that push one side of a key-pair axis: side 0 towards -1, side 1 towards +1.
struct KeyAxis {
  SDL_Scancode code;
  int pair;
  int side;
};

// These values index pairs_ and must stay below kPairCount.
constexpr int kMoveXPair = 0;
constexpr int kMoveYPair = 1;
constexpr int kZoomPair = 2;

constexpr KeyAxis kKeyAxes[] = {
    {SDL_SCANCODE_A, kMoveXPair, 0},     {SDL_SCANCODE_LEFT, kMoveXPair, 0},
    {SDL_SCANCODE_D, kMoveXPair, 1},     {SDL_SCANCODE_RIGHT, kMoveXPair, 1},
    {SDL_SCANCODE_S, kMoveYPair, 0},     {SDL_SCANCODE_DOWN, kMoveYPair, 0},
    {SDL_SCANCODE_W, kMoveYPair, 1},     {SDL_SCANCODE_UP, kMoveYPair, 1},
    {SDL_SCANCODE_MINUS, kZoomPair, 0},  {SDL_SCANCODE_PAGEDOWN, kZoomPair, 0},
    {SDL_SCANCODE_EQUALS, kZoomPair, 1}, {SDL_SCANCODE_PAGEUP, kZoomPair, 1},
};

struct PadButton {
  SDL_GameControllerButton button;
  std::string_view name;
};

// One pad button may appear more than once: A holds both jump and submit, because controllerButton
// goes through the whole table. D-pad up and down are absent here; they navigate and, through
// beforeFrame, zoom. Indices match padButtons_.
constexpr PadButton kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, InputNames::kJump},
    {SDL_CONTROLLER_BUTTON_A, InputNames::kSubmit},
    {SDL_CONTROLLER_BUTTON_B, InputNames::kCancel},
    {SDL_CONTROLLER_BUTTON_START, InputNames::kCancel},
    {SDL_CONTROLLER_BUTTON_X, InputNames::kReload},
    {SDL_CONTROLLER_BUTTON_Y, InputNames::kGrenade},
    {SDL_CONTROLLER_BUTTON_BACK, InputNames::kSwitchView},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, InputNames::kSwitchWeapon},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, InputNames::kSwitchWeapon},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, InputNames::kSprint},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, InputNames::kCrouch},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, InputNames::kHealthKit},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, InputNames::kEagleVision},
};

// Returns x and sets outY, keeping the stick's direction. The range from the dead zone to full
// deflection is stretched to 0..1, so movement begins at zero rather than with a jump: (0.6, 0)
// has length 0.6, becomes (0.6 - 0.2) / 0.8 = 0.5, and x comes out as 0.5. A corner push longer
// than 1 is cut back to length 1. The early return also keeps the division away from a zero
// length.
float deadZoned(float x, float y, float& outY) {
  const float length = std::sqrt(x * x + y * y);
  if (length < kStickDeadZone) {
    outY = 0;
    return 0;
  }
  const float scale = std::min(1.0f, (length - kStickDeadZone) / (1 - kStickDeadZone)) / length;
  outY = y * scale;
  return x * scale;
}

}  // namespace

DeviceInput::DeviceInput()
    : horizontal_(Input::axis(InputNames::kHorizontal)),
      vertical_(Input::axis(InputNames::kVertical)),
      navigateHorizontal_(Input::axis(InputNames::kNavigateHorizontal)),
      navigateVertical_(Input::axis(InputNames::kNavigateVertical)),
      mouseX_(Input::axis(InputNames::kMouseX)),
      mouseY_(Input::axis(InputNames::kMouseY)),
      scroll_(Input::axis(InputNames::kScrollWheel)),
      fire1_(Input::button(InputNames::kFire1)),
      fire2_(Input::button(InputNames::kFire2)) {
  // Names are looked up once here, so events need only an index into these vectors.
  for (const KeyButton& binding : kKeyButtons) {
    keyButtons_.push_back(Input::button(binding.button));
  }
  for (const PadButton& binding : kPadButtons) {
    padButtons_.push_back(Input::button(binding.name));
  }
}

DeviceInput::~DeviceInput() {
  for (const Controller& controller : controllers_) {
    SDL_GameControllerClose(controller.handle);
  }
}

void DeviceInput::setScreen(int pixelWidth, int pixelHeight, float pixelsPerPoint) {
  // A size of zero or less is raised to 1, and a ratio that is not positive falls back to 1.
  width_ = std::max(1, pixelWidth);
  height_ = std::max(1, pixelHeight);
  pixelsPerPoint_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f;
}

// The half shifts to the middle of the window point. With a height of 1440 and a ratio of 2, point
// (10, 20) gives x = 21 and y = 1440 - 41 = 1399.
Vector2 DeviceInput::toScreen(float x, float y) const {
  return {(x + 0.5f) * pixelsPerPoint_, static_cast<float>(height_) - (y + 0.5f) * pixelsPerPoint_};
}

bool DeviceInput::handle(const SDL_Event& event) {
  InputFeed& feed = Input::feed();
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat must not get through: key counts presses, and one release could not undo
      // several.
      if (event.key.repeat == 0) {
        key(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
      }
      return true;
    case SDL_MOUSEMOTION: {
      // SDL also makes mouse events out of touches. Those touches already arrive as finger events,
      // so taking both would count them twice.
      if (event.motion.which == SDL_TOUCH_MOUSEID) {
        return true;
      }
      const Vector2 at =
          toScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      feed.setMousePosition(at);
      // Without the left button the pointer only hovers, and no finger is down to be moved.
      if ((event.motion.state & SDL_BUTTON_LMASK) != 0) {
        feed.fingerMove(kMouseFinger, at);
      }
      feed.addAxisDelta(mouseX_, static_cast<float>(event.motion.xrel) * kMouseAxisPerPixel);
      // SDL counts y downwards and the axis upwards. Ten pixels up, yrel -10, adds +1.
      feed.addAxisDelta(mouseY_, -static_cast<float>(event.motion.yrel) * kMouseAxisPerPixel);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) {
        return true;
      }
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      const Vector2 at =
          toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      feed.setMousePosition(at);
      if (event.button.button == SDL_BUTTON_LEFT) {
        feed.setKey(KeyCode::Mouse0, down);
        // The left button acts as a finger and as Mouse0, but holds no named button here; the
        // right one holds fire2_ as well.
        down ? feed.fingerDown(kMouseFinger, at) : feed.fingerUp(kMouseFinger, at);
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        feed.setKey(KeyCode::Mouse1, down);
        feed.setButton(fire2_, InputSource::Mouse, down);
      } else if (event.button.button == SDL_BUTTON_MIDDLE) {
        feed.setKey(KeyCode::Mouse2, down);
      }
      return true;
    }
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports the opposite sign, which is turned back here.
      const float direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      const Vector2 notches{event.wheel.preciseX * direction, event.wheel.preciseY * direction};
      feed.addScroll(notches);
      feed.addAxisDelta(scroll_, notches.y * kWheelPerNotch);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Only a finger going down may claim a slot. A move or lift of a touch without one is
      // swallowed.
      const int finger = fingerFor(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      if (finger < 0) {
        return true;
      }
      // SDL gives touch positions as fractions of the window from the top left: y 0.25 on a height
      // of 1000 becomes 750.
      const Vector2 at{event.tfinger.x * static_cast<float>(width_),
                       (1 - event.tfinger.y) * static_cast<float>(height_)};
      if (event.type == SDL_FINGERDOWN) {
        feed.fingerDown(finger, at);
      } else if (event.type == SDL_FINGERMOTION) {
        feed.fingerMove(finger, at);
      } else {
        feed.fingerUp(finger, at);
        // Freed only after the lift has been passed on; the number can then go to a new touch.
        touchUsed_[static_cast<std::size_t>(finger - 1)] = false;
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // SDL's "which" is a device index when a controller is added but an instance id when it is
      // removed, hence the different parameters.
      addController(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      removeController(event.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      controllerButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      controllerAxis(event.caxis.axis, event.caxis.value);
      return true;
    default:
      return false;
  }
}

// Reports the key itself, then each button bound to it, then its side of a key-pair axis. One key
// can do all three.
void DeviceInput::key(SDL_Scancode code, bool down) {
  InputFeed& feed = Input::feed();
  feed.setKey(keyCodeOf(code), down);
  for (std::size_t i = 0; i < std::size(kKeyButtons); ++i) {
    if (kKeyButtons[i].code == code) {
      feed.setButton(keyButtons_[i], InputSource::Keyboard, down);
    }
  }
  for (const KeyAxis& binding : kKeyAxes) {
    if (binding.code != code) {
      continue;
    }
    std::uint8_t& held =
        pairs_[static_cast<std::size_t>(binding.pair)][static_cast<std::size_t>(binding.side)];
    // Counts the held keys of this side. With A and Left both down the count is 2, and releasing
    // one still leaves the axis at -1. The count stops at zero because a release may come after
    // releaseAll has cleared it; going below would wrap to 255 and hold the axis.
    held = static_cast<std::uint8_t>(down ? held + 1 : (held > 0 ? held - 1 : 0));
    const auto& pair = pairs_[static_cast<std::size_t>(binding.pair)];
    // Both sides held cancel out to 0.
    const float value = (pair[1] > 0 ? 1.0f : 0.0f) - (pair[0] > 0 ? 1.0f : 0.0f);
    if (binding.pair == kMoveXPair) {
      feed.setAxis(horizontal_, InputSource::Keyboard, value);
    } else if (binding.pair == kMoveYPair) {
      feed.setAxis(vertical_, InputSource::Keyboard, value);
    }
  }
}

void DeviceInput::controllerButton(std::uint8_t button, bool down) {
  InputFeed& feed = Input::feed();
  constexpr std::array<std::uint8_t, 4> kDpad = {
      SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
      SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN};
  // Each change sends both navigation axes again from the stored directions, so left and right
  // together give 0.
  for (std::size_t i = 0; i < kDpad.size(); ++i) {
    if (kDpad[i] == button) {
      dpad_[i] = down;
      feed.setAxis(navigateHorizontal_, InputSource::Controller,
                   static_cast<float>(dpad_[1]) - static_cast<float>(dpad_[0]));
      feed.setAxis(navigateVertical_, InputSource::Controller,
                   static_cast<float>(dpad_[2]) - static_cast<float>(dpad_[3]));
    }
  }
  for (std::size_t i = 0; i < std::size(kPadButtons); ++i) {
    if (kPadButtons[i].button == button) {
      feed.setButton(padButtons_[i], InputSource::Controller, down);
    }
  }
}

void DeviceInput::controllerAxis(std::uint8_t axis, std::int16_t value) {
  if (axis >= stick_.size()) {
    return;
  }
  // The lowest raw value, -32768, would come out just under -1.
  stick_[axis] = std::max(-1.0f, static_cast<float>(value) / 32767.0f);
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
    const bool left = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
    bool& held = triggerHeld_[left ? 0 : 1];
    // A trigger at 0.45 stays held if it was pressed, and stays released if it was not.
    const bool now = held ? stick_[axis] > kTriggerRelease : stick_[axis] > kTriggerPress;
    // The feed hears only of changes, not of every small movement of the trigger.
    if (now != held) {
      held = now;
      Input::feed().setButton(left ? fire2_ : fire1_, InputSource::Controller, held);
    }
    return;
  }
  // Reached by either stick, though only the left one is sent on; the right one waits in stick_
  // for beforeFrame.
  updateSticks();
}

// Both values of the left stick are needed together, as the dead zone depends on its whole length.
void DeviceInput::updateSticks() {
  float y = 0;
  const float x =
      deadZoned(stick_[SDL_CONTROLLER_AXIS_LEFTX], stick_[SDL_CONTROLLER_AXIS_LEFTY], y);
  InputFeed& feed = Input::feed();
  feed.setAxis(horizontal_, InputSource::Controller, x);
  // Sticks report down as positive; the axis has up positive.
  feed.setAxis(vertical_, InputSource::Controller, -y);
}

// Call once per frame: SDL sends no event while a key or stick is held still, so the movement has
// to be added here. Each share is proportional to the frame's time, which makes the speed
// independent of the frame rate.
void DeviceInput::beforeFrame(float unscaledDeltaTime) {
  InputFeed& feed = Input::feed();
  const auto& zoom = pairs_[kZoomPair];
  float zooming = (zoom[1] > 0 ? 1.0f : 0.0f) - (zoom[0] > 0 ? 1.0f : 0.0f);
  for (const Controller& controller : controllers_) {
    // The state is 0 or 1, so each controller adds or takes away one step.
    zooming += SDL_GameControllerGetButton(controller.handle, SDL_CONTROLLER_BUTTON_DPAD_UP);
    zooming -= SDL_GameControllerGetButton(controller.handle, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  }
  if (zooming != 0) {
    // Clamped so that a key and a d-pad held together zoom no faster than one of them. At 1/60 s
    // the share is about 0.017.
    feed.addAxisDelta(scroll_,
                      std::clamp(zooming, -1.0f, 1.0f) * kZoomPerSecond * unscaledDeltaTime);
  }
  float lookY = 0;
  const float lookX =
      deadZoned(stick_[SDL_CONTROLLER_AXIS_RIGHTX], stick_[SDL_CONTROLLER_AXIS_RIGHTY], lookY);
  // At 1/60 s a full push gives 300 * 0.1 / 60 = 0.5, the same as 5 pixels of mouse movement.
  const float perFrame = kStickLookPixelsPerSecond * kMouseAxisPerPixel * unscaledDeltaTime;
  if (lookX != 0 || lookY != 0) {
    feed.addAxisDelta(mouseX_, lookX * perFrame);
    // Stick y grows downwards, so it is negated as in updateSticks.
    feed.addAxisDelta(mouseY_, -lookY * perFrame);
  }
}

// The held state here is cleared together with the feed's; a leftover key count would bring an
// axis back at the next key event. A touch still on the screen loses its slot and is ignored until
// it goes down again.
void DeviceInput::releaseAll() {
  pairs_ = {};
  stick_ = {};
  triggerHeld_ = {};
  touchUsed_ = {};
  Input::feed().releaseAll();
}

void DeviceInput::addController(int deviceIndex) {
  SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
  if (handle == nullptr) {
    Log::warning(std::string("game controller ") + std::to_string(deviceIndex) +
                 " cannot be opened: " + SDL_GetError());
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
  // The same controller can be announced twice. SDL counts openings, so closing the second handle
  // only gives back the extra reference, and the first stays usable.
  for (const Controller& controller : controllers_) {
    if (controller.id == id) {
      SDL_GameControllerClose(handle);
      return;
    }
  }
  controllers_.push_back({handle, id});
  const char* name = SDL_GameControllerName(handle);
  Log::info(std::string("game controller connected: ") + (name != nullptr ? name : "unnamed"));
}

// An id that is not in the list closes nothing, but the controller state is still reset.
void DeviceInput::removeController(SDL_JoystickID id) {
  for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
    if (it->id == id) {
      SDL_GameControllerClose(it->handle);
      controllers_.erase(it);
      // The erase invalidates the iterator, so the loop must not go on.
      break;
    }
  }
  // Whatever the controller held is let go.
  stick_ = {};
  triggerHeld_ = {};
  // With the sticks at zero, this sends 0 to both movement axes.
  updateSticks();
  InputFeed& feed = Input::feed();
  for (const InputButton button : padButtons_) {
    feed.setButton(button, InputSource::Controller, false);
  }
  // The triggers' buttons are not in kPadButtons, so the loop above does not reach them.
  feed.setButton(fire1_, InputSource::Controller, false);
  feed.setButton(fire2_, InputSource::Controller, false);
}

// Maps SDL's touch id to a small finger number, the slot index plus 1, that stays the same while
// the touch lasts. Returns -1 for an unknown touch when create is false, or when all slots are
// taken; such a touch is then ignored until it lifts.
int DeviceInput::fingerFor(SDL_FingerID touch, bool create) {
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    // Freed slots keep their old id, so the used flag has to be checked as well.
    if (touchUsed_[i] && touches_[i] == touch) {
      return static_cast<int>(i) + 1;
    }
  }
  if (!create) {
    return -1;
  }
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    if (!touchUsed_[i]) {
      touchUsed_[i] = true;
      touches_[i] = touch;
      return static_cast<int>(i) + 1;
    }
  }
  return -1;
}

}  // namespace engine::render
