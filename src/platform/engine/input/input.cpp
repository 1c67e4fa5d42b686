/*
 * Collects input events as they arrive and turns them into a stable state once a frame. InputFeed
 * writes into the pending side of the engine's State; commitFrame moves that to the frame side,
 * which the Input getters read, so code asking at different moments of a frame gets the same keys,
 * buttons, axes and touches. Down and up are remembered as events apart from the held state, so a
 * press shorter than a frame is not lost. Names and their ids belong to the process, while State
 * belongs to one engine and grows to match the names when an id is used.
 */
#include "platform/engine/input/input.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/math/mathf.h"

namespace engine {
namespace {

constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count);
constexpr std::size_t kSourceCount = static_cast<std::size_t>(InputSource::Count);
constexpr float kKeyAxisSpeed = 3;

// Edges between frames: what happened since the last commit, and what the frame reads.
struct Edges {
  bool downEvent = false;
  bool upEvent = false;
  bool frameHeld = false;
  bool frameDown = false;
  bool frameUp = false;

  // Runs once a frame, so an edge is visible for exactly one frame. A key tapped between two
  // commits gives frameDown and frameUp both true with frameHeld false.
  void commit(bool held) {
    frameHeld = held;
    frameDown = downEvent;
    frameUp = upEvent;
    downEvent = upEvent = false;
  }
};

struct KeyState {
  bool held = false;
  Edges edges;
};

struct ButtonState {
  // One bit per InputSource: Keyboard is 1, Controller is 4, both together 5. The button is held
  // while the value is not 0.
  std::uint8_t holders = 0;
  Edges edges;
};

struct AxisState {
  // The last value each source set, which stays in force until that source sets another; delta
  // below is instead used up by each commit.
  std::array<float, kSourceCount> held{};
  float delta = 0;
  float smoothedKeys = 0;
  float raw = 0;
  float value = 0;
};

struct Finger {
  bool inUse = false;
  int id = 0;
  Vector2 position;
  // The position last shown in a touch, from which the next deltaPosition is measured.
  Vector2 reported;
  bool beganPending = false;
  bool endPending = false;
  bool cancelPending = false;
  // Set once the lift or cancel has been shown; the slot is freed at the following commit, and
  // until then lookups by id pass it over, so the same id can already go down again in another
  // slot.
  bool endReported = false;
};

// Axis and button ids are process-wide: a name keeps its id in every run, so an id a component
// took once stays good.
struct Names {
  std::vector<std::string> axes;
  std::vector<std::string> buttons;
};

Names& names() {
  static Names instance;
  return instance;
}

// Misuses reported in this run.
struct Reported {
  bool unknownAxis = false;
  bool unknownButton = false;
  bool extraFinger = false;
  bool missingTouch = false;
};

// What the devices feed and the frame reads: one per engine, so a run starts with nothing held.
struct State {
  std::vector<AxisState> axes;
  std::vector<ButtonState> buttons;
  std::array<KeyState, kKeyCount> keys{};
  std::array<Finger, InputFeed::kMaxFingers> fingers{};
  std::array<Touch, InputFeed::kMaxFingers> touches{};
  int touchCount = 0;
  Vector2 mouse;
  Vector2 scroll;
  Vector2 frameScroll;
  Reported reported;
};

State& state() {
  return engineService<State>();
}

// Returns the position of the name, appending it if new. Names are never removed or reordered,
// since that would make ids already handed out point to other names. The search is linear, which
// is why per-frame code should keep the id.
std::uint16_t registerName(std::vector<std::string>& names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) {
      return static_cast<std::uint16_t>(i);
    }
  }
  names.emplace_back(name);
  return static_cast<std::uint16_t>(names.size() - 1);
}

// Ids come from Input::axis and Input::button; one made up elsewhere is logged and ignored.
void reportOnce(bool& reported, const std::string& text) {
  // The flag belongs to the run's State, so a misuse repeated every frame logs one warning per
  // run.
  if (!reported) {
    reported = true;
    Log::warning(text);
  }
}

AxisState* axisAt(InputAxis axis) {
  State& s = state();
  const std::size_t count = names().axes.size();
  if (axis.index >= count) {
    reportOnce(s.reported.unknownAxis,
               "Input: axis id " + std::to_string(axis.index) + " was never registered");
    return nullptr;
  }
  // Names may be registered before this engine existed or after its last lookup, so the states
  // catch up here. Growing can move them: a returned pointer must not be kept past another lookup.
  if (s.axes.size() < count) {
    s.axes.resize(count);
  }
  return &s.axes[axis.index];
}

ButtonState* buttonAt(InputButton button) {
  State& s = state();
  const std::size_t count = names().buttons.size();
  if (button.index >= count) {
    reportOnce(s.reported.unknownButton,
               "Input: button id " + std::to_string(button.index) + " was never registered");
    return nullptr;
  }
  if (s.buttons.size() < count) {
    s.buttons.resize(count);
  }
  return &s.buttons[button.index];
}

Finger* fingerWithId(int id) {
  for (Finger& finger : state().fingers) {
    if (finger.inUse && !finger.endReported && finger.id == id) {
      return &finger;
    }
  }
  return nullptr;
}

// Picks the value further from 0, keeping its sign; on a tie the first wins, so 0.5 and -0.5 give
// 0.5.
float dominant(float a, float b) {
  return std::fabs(b) > std::fabs(a) ? b : a;
}

void commitAxis(AxisState& axis, float deltaTime) {
  const float keys = axis.held[static_cast<std::size_t>(InputSource::Keyboard)];
  // Turning from right to left starts again at 0 instead of first gliding down from the old side.
  if (keys != 0 && axis.smoothedKeys != 0 && (keys > 0) != (axis.smoothedKeys > 0)) {
    axis.smoothedKeys = 0;
  }
  // With a frame of 0.02 s the step is 0.06, so a held key takes 17 frames, about a third of a
  // second, to reach 1.
  axis.smoothedKeys = Mathf::MoveTowards(axis.smoothedKeys, keys, kKeyAxisSpeed * deltaTime);
  float held = 0;
  float smoothed = axis.smoothedKeys;
  for (std::size_t s = 0; s < kSourceCount; ++s) {
    held = dominant(held, axis.held[s]);
    // The keyboard takes part in the smoothed value only through smoothedKeys; its unsmoothed
    // value would make the ramp pointless.
    if (s != static_cast<std::size_t>(InputSource::Keyboard)) {
      smoothed = dominant(smoothed, axis.held[s]);
    }
  }
  // Movement is added on top of the strongest held value and is not clamped, so an axis can go
  // beyond -1..1.
  axis.raw = held + axis.delta;
  axis.value = smoothed + axis.delta;
  axis.delta = 0;
}

// Packs the fingers in use into the front of touches, in slot order. A quick tap takes three
// commits: the first shows Began, the second Ended, and the third frees the slot. An index into
// touches can therefore mean another finger next frame; fingerId is what identifies one.
void commitFingers(State& s, float deltaTime) {
  s.touchCount = 0;
  for (Finger& finger : s.fingers) {
    if (finger.inUse && finger.endReported) {
      finger = Finger{};
    }
    if (!finger.inUse) {
      continue;
    }
    Touch& touch = s.touches[static_cast<std::size_t>(s.touchCount++)];
    touch.fingerId = finger.id;
    touch.position = finger.position;
    touch.deltaTime = deltaTime;
    // Began goes first and leaves a pending end or cancel untouched for the next commit, so every
    // finger is seen to begin before it ends.
    if (finger.beganPending) {
      finger.beganPending = false;
      touch.phase = TouchPhase::Began;
      touch.deltaPosition = {};
    } else {
      touch.deltaPosition = finger.position - finger.reported;
      if (finger.cancelPending || finger.endPending) {
        // A cancel wins when the finger was also lifted.
        touch.phase = finger.cancelPending ? TouchPhase::Canceled : TouchPhase::Ended;
        finger.endReported = true;
      } else {
        touch.phase = touch.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
      }
    }
    finger.reported = finger.position;
  }
}

const Touch& endedTouch() {
  static const Touch ended{0, {}, {}, 0, TouchPhase::Ended};
  return ended;
}

bool validMouseButton(int button) {
  return button >= 0 && button <= 2;
}

// Relies on Mouse0, Mouse1 and Mouse2 being consecutive in KeyCode; callers check the button
// number first.
KeyCode mouseKey(int button) {
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

const KeyState& keyState(KeyCode key) {
  return state().keys[static_cast<std::size_t>(key)];
}

}  // namespace

void InputFeed::fingerDown(int id, Vector2 position) {
  if (Finger* finger = fingerWithId(id)) {
    // Down again before the lift was seen: the finger stays on the screen.
    finger->endPending = false;
    finger->position = position;
    return;
  }
  for (Finger& finger : state().fingers) {
    if (!finger.inUse) {
      // Starts with reported equal to position and beganPending set; the remaining flags take
      // their defaults, which clears whatever the slot held before.
      finger = Finger{true, id, position, position, true};
      return;
    }
  }
  reportOnce(state().reported.extraFinger, "Input: more than " + std::to_string(kMaxFingers) +
                                               " fingers at once; the extra ones are ignored");
}

void InputFeed::fingerMove(int id, Vector2 position) {
  if (Finger* finger = fingerWithId(id)) {
    finger->position = position;
  }
}

void InputFeed::fingerUp(int id, Vector2 position) {
  if (Finger* finger = fingerWithId(id)) {
    finger->position = position;
    // Only marks the lift; the slot stays in use until commitFingers has shown the end.
    finger->endPending = true;
  }
}

void InputFeed::setMousePosition(Vector2 position) {
  state().mouse = position;
}

void InputFeed::setKey(KeyCode key, bool down) {
  // Count is one past the end of the key array, and None must never read as held.
  if (key == KeyCode::None || key == KeyCode::Count) {
    return;
  }
  KeyState& k = state().keys[static_cast<std::size_t>(key)];
  // Only a change makes an edge, so repeated down reports for a held key do not press it again.
  if (k.held != down) {
    (down ? k.edges.downEvent : k.edges.upEvent) = true;
    k.held = down;
  }
}

void InputFeed::setButton(InputButton button, InputSource source, bool held) {
  ButtonState* b = buttonAt(button);
  if (b == nullptr) {
    return;
  }
  const bool before = b->holders != 0;
  const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(source));
  b->holders = held ? static_cast<std::uint8_t>(b->holders | bit)
                    : static_cast<std::uint8_t>(b->holders & ~bit);
  const bool after = b->holders != 0;
  // Edges follow the button as a whole: if keyboard and controller both hold it, letting go of the
  // key takes holders from 5 to 4 and gives no up event.
  if (before != after) {
    (after ? b->edges.downEvent : b->edges.upEvent) = true;
  }
}

void InputFeed::setAxis(InputAxis axis, InputSource source, float value) {
  if (AxisState* a = axisAt(axis); a != nullptr && !std::isnan(value)) {
    a->held[static_cast<std::size_t>(source)] = value;
  }
}

void InputFeed::addAxisDelta(InputAxis axis, float delta) {
  // A single NaN would turn the whole sum into NaN, so it is dropped.
  if (AxisState* a = axisAt(axis); a != nullptr && !std::isnan(delta)) {
    a->delta += delta;
  }
}

void InputFeed::addScroll(Vector2 delta) {
  state().scroll += delta;
}

// Works through the pending side, so the releases show at the next commit as ordinary up edges and
// canceled touches. Key-driven axes still glide back to 0, because only their held values are
// cleared.
void InputFeed::releaseAll() {
  State& s = state();
  for (std::size_t k = 0; k < kKeyCount; ++k) {
    setKey(static_cast<KeyCode>(k), false);
  }
  for (ButtonState& b : s.buttons) {
    if (b.holders != 0) {
      b.holders = 0;
      b.edges.upEvent = true;
    }
  }
  for (AxisState& a : s.axes) {
    a.held.fill(0);
  }
  for (Finger& finger : s.fingers) {
    if (finger.inUse && !finger.endReported) {
      finger.cancelPending = true;
    }
  }
}

// Must run once per frame, before the game reads input: a second call would replace the down and
// up edges of the first before anyone saw them.
void InputFeed::commitFrame(float unscaledDeltaTime) {
  State& s = state();
  for (KeyState& k : s.keys) {
    k.edges.commit(k.held);
  }
  for (ButtonState& b : s.buttons) {
    b.edges.commit(b.holders != 0);
  }
  for (AxisState& a : s.axes) {
    commitAxis(a, unscaledDeltaTime);
  }
  s.frameScroll = s.scroll;
  s.scroll = {};
  commitFingers(s, unscaledDeltaTime);
}

int Input::touchCount() {
  return state().touchCount;
}

const Touch& Input::getTouch(int index) {
  const State& s = state();
  if (index < 0 || index >= s.touchCount) {
    reportOnce(state().reported.missingTouch, "Input.GetTouch(" + std::to_string(index) +
                                                  ") with " + std::to_string(s.touchCount) +
                                                  " touches: reads an ended touch");
    return endedTouch();
  }
  return s.touches[static_cast<std::size_t>(index)];
}

// The view is into the engine's own state, so its contents change at the next commitFrame.
std::span<const Touch> Input::touches() {
  const State& s = state();
  return std::span<const Touch>(s.touches.data(), static_cast<std::size_t>(s.touchCount));
}

// Reads the latest position fed, without waiting for a commit.
Vector2 Input::mousePosition() {
  return state().mouse;
}

bool Input::getMouseButton(int button) {
  return validMouseButton(button) && getKey(mouseKey(button));
}

bool Input::getMouseButtonDown(int button) {
  return validMouseButton(button) && getKeyDown(mouseKey(button));
}

bool Input::getMouseButtonUp(int button) {
  return validMouseButton(button) && getKeyUp(mouseKey(button));
}

Vector2 Input::mouseScrollDelta() {
  return state().frameScroll;
}

bool Input::getKey(KeyCode key) {
  // The range check comes first because keyState indexes the array unchecked.
  return key < KeyCode::Count && keyState(key).edges.frameHeld;
}

bool Input::getKeyDown(KeyCode key) {
  return key < KeyCode::Count && keyState(key).edges.frameDown;
}

bool Input::getKeyUp(KeyCode key) {
  return key < KeyCode::Count && keyState(key).edges.frameUp;
}

// Mouse buttons count, being stored as keys; buttons and axes that were fed by name do not.
bool Input::anyKey() {
  for (const KeyState& k : state().keys) {
    if (k.edges.frameHeld) {
      return true;
    }
  }
  return false;
}

InputAxis Input::axis(std::string_view name) {
  return InputAxis{registerName(names().axes, name)};
}

InputButton Input::button(std::string_view name) {
  return InputButton{registerName(names().buttons, name)};
}

const std::string& Input::buttonName(InputButton button) {
  // Gives an unknown id something lasting to refer to.
  static const std::string none;
  const auto& buttons = names().buttons;
  return button.index < buttons.size() ? buttons[button.index] : none;
}

float Input::getAxis(InputAxis axis) {
  const AxisState* a = axisAt(axis);
  return a != nullptr ? a->value : 0.0f;
}

float Input::getAxisRaw(InputAxis axis) {
  const AxisState* a = axisAt(axis);
  return a != nullptr ? a->raw : 0.0f;
}

bool Input::getButton(InputButton button) {
  const ButtonState* b = buttonAt(button);
  return b != nullptr && b->edges.frameHeld;
}

bool Input::getButtonDown(InputButton button) {
  const ButtonState* b = buttonAt(button);
  return b != nullptr && b->edges.frameDown;
}

bool Input::getButtonUp(InputButton button) {
  const ButtonState* b = buttonAt(button);
  return b != nullptr && b->edges.frameUp;
}

// The feed holds no data of its own, so one instance serves every engine; its writes go to the
// state of the current one.
InputFeed& Input::feed() {
  static InputFeed instance;
  return instance;
}

void Input::reset() {
  // The axis and button lists become empty here and grow again at the next lookup, so ids taken
  // earlier still work.
  state() = State{};
}

}  // namespace engine
