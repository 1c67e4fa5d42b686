/*
 * Combines named Input buttons, fallback keys and axes into one ControlFrame. The binding table
 * and the resolved ids are both indexed by action number, so a single loop in read fills held,
 * pressed and released. The mouse position of the previous frame is kept in an engine service to
 * decide whether turning should count.
 */
#include "platform/engine/input/device_controls.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/input/input.h"

namespace engine {
namespace {

// The named Input button of each action, and a key of its own where the window feeds none.
struct Binding {
  std::string_view button;
  KeyCode key = KeyCode::None;
};

// Entries must stay in the order of ControlAction, because read uses the position as the action:
// entry 5 is Prone, with B as its key.
constexpr std::array<Binding, kControlActionCount> kBindings = {{
    {InputNames::kFire1},
    {InputNames::kFire2},
    {InputNames::kReload},
    {InputNames::kJump},
    {InputNames::kCrouch},
    {"Prone", KeyCode::B},
    {InputNames::kSprint},
    {"Lean Left", KeyCode::Z},
    {"Lean Right", KeyCode::X},
    {"Use", KeyCode::E},
    {InputNames::kGrenade},
    {"Melee", KeyCode::F},
    {InputNames::kSwitchWeapon, KeyCode::Alpha2},
    {"Weapon Previous", KeyCode::Alpha1},
    {InputNames::kSwitchView},
}};

// Ids of the names, resolved once; Input keeps them for the life of the process.
struct Ids {
  std::array<InputButton, kControlActionCount> buttons{};
  InputAxis horizontal, vertical, mouseX, mouseY, scroll;

  Ids() {
    for (std::size_t i = 0; i < kControlActionCount; ++i) {
      buttons[i] = Input::button(kBindings[i].button);
    }
    horizontal = Input::axis(InputNames::kHorizontal);
    vertical = Input::axis(InputNames::kVertical);
    mouseX = Input::axis(InputNames::kMouseX);
    mouseY = Input::axis(InputNames::kMouseY);
    scroll = Input::axis(InputNames::kScrollWheel);
  }
};

const Ids& ids() {
  static const Ids instance;
  return instance;
}

// Whether the mouse moved this frame; worked out once a frame, however often it is asked.
struct MouseWatch {
  Vector2 last;
  std::int64_t seenFrame = -1;
  bool moved = false;
};

bool mouseMovedThisFrame() {
  MouseWatch& watch = engineService<MouseWatch>();
  const std::int64_t frame = Time::frameCount();
  if (frame != watch.seenFrame) {
    watch.seenFrame = frame;
    // The first comparison is against (0, 0), so a mouse that starts elsewhere counts as moved in
    // that frame.
    const Vector2 now = Input::mousePosition();
    watch.moved = now != watch.last;
    watch.last = now;
  }
  return watch.moved;
}

// Stops diagonals from being faster: (1, 1) has length 1.41 and becomes about (0.71, 0.71), while
// (0.5, 0) stays as it is, so a half-pushed stick still moves slowly.
Vector2 clampLength(Vector2 v) {
  const float length = v.magnitude();
  return length > 1 ? v / length : v;
}

}  // namespace

void DeviceControls::read(ControlFrame& out) {
  const Ids& id = ids();
  for (std::size_t i = 0; i < kControlActionCount; ++i) {
    const KeyCode key = kBindings[i].key;
    const bool hasKey = key != KeyCode::None;
    out.held[i] = Input::getButton(id.buttons[i]) || (hasKey && Input::getKey(key));
    out.pressed[i] = Input::getButtonDown(id.buttons[i]) || (hasKey && Input::getKeyDown(key));
    out.released[i] = Input::getButtonUp(id.buttons[i]) || (hasKey && Input::getKeyUp(key));
  }
  out.move = clampLength({Input::getAxis(id.horizontal), Input::getAxis(id.vertical)});
  const bool dragLook = Input::getMouseButton(1) || Input::getMouseButton(2);
  // The mouse position is compared first so that it is tracked on each read, also while dragging.
  // If dragLook came first, it would skip the check, and the frame after a drag would be compared
  // with the position from before it.
  out.look = !mouseMovedThisFrame() || dragLook
                 ? Vector2{Input::getAxisRaw(id.mouseX), Input::getAxisRaw(id.mouseY)}
                 : Vector2{};
  out.zoom = Input::getAxis(id.scroll);
}

}  // namespace engine
