/*
 * Turns touches into button and stick input and merges it with the device controls into one
 * ControlFrame. Update and frame both lead to sync, which works once per frame while an engine
 * exists: it routes each touch to the control that owns the finger, lets go of vanished fingers
 * and calls merge. The owners_ table ties finger ids to controls, and touchHeldBefore_ carries
 * button state across frames so that presses and releases can be detected. Awake gathers the
 * controls that merge reads.
 */
#include "platform/kits/touch_controls.h"

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/device_controls.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/ui_input.h"
#include "platform/kits/touch_controls_button.h"
#include "platform/kits/touch_controls_stick.h"

namespace engine {
namespace {

// Look units per canvas unit that a finger holding a dragLooks button turns by.
constexpr float kButtonLookScale = 0.1f;

// Without an engine there is no frame to count; the -1 makes sync do its work on every call.
std::int64_t frameNumber() {
  return Engine::exists() ? Time::frameCount() : -1;
}

// Shortens only vectors longer than 1 and keeps their direction: (3, 4) has length 5 and becomes
// (0.6, 0.8), while (0.3, 0.4) stays as it is.
Vector2 clampLength(Vector2 v) {
  const float length = v.magnitude();
  return length > 1 ? v / length : v;
}

template <class T>
bool usable(const Handle<T>& control) {
  return control && control->isActiveAndEnabled();
}

}  // namespace

const ControlFrame& TouchControls::current() {
  if (TouchControls* controls = active()) {
    return controls->frame();
  }
  return Controls::devices();
}

TouchControls* TouchControls::active() {
  TouchControls* controls = active_.get();
  return controls != nullptr && controls->isActiveAndEnabled() ? controls : nullptr;
}

const ControlFrame& TouchControls::frame() {
  sync();
  return frame_;
}

void TouchControls::releaseLatch(ControlAction action) {
  for (const Handle<TouchButton>& button : buttons_) {
    if (button && button->action == action) {
      button->releaseLatch();
    }
  }
}

void TouchControls::Awake() {
  std::vector<TouchButton*> buttons;
  // The true argument takes in inactive children, so a control switched on later is already
  // listed. merge and releaseLatch see only the controls listed here.
  gameObject().getComponentsInChildren(buttons, true);
  buttons_.assign(buttons.begin(), buttons.end());
  std::vector<TouchStick*> sticks;
  gameObject().getComponentsInChildren(sticks, true);
  sticks_.assign(sticks.begin(), sticks.end());
}

void TouchControls::OnEnable() {
  // Code below the kits (the shooter's bindings) reads the controls through the engine.
  Controls::setOverlayLookup([]() -> ControlOverlay* { return active(); });
  active_ = this;
  // Forces the next read to work out the controls afresh, even if this frame was already synced
  // before a disable.
  syncedFrame_ = -1;
}

void TouchControls::OnDisable() {
  releaseAll();
  // Without this, a button held at the time of disabling would count as released in the first
  // frame after enabling.
  touchHeldBefore_ = {};
  frame_ = ControlFrame{};
}

void TouchControls::OnDestroy() {
  if (active_ == this) {
    active_.reset();
  }
}

void TouchControls::Update() {
  sync();
}

void TouchControls::sync() {
  const std::int64_t now = frameNumber();
  if (now == syncedFrame_ && now >= 0) {
    return;
  }
  syncedFrame_ = now;
  buttonLook_ = {};
  buttonZoom_ = 0;
  for (FingerOwner& owner : owners_) {
    owner.seen = false;
    // A finger whose control was disabled or destroyed loses its slot. Its later moves find no
    // owner and are skipped until it touches down again.
    if (owner.finger >= 0 && !usable(owner.button) && !usable(owner.stick)) {
      owner = FingerOwner{};
    }
  }
  for (const Touch& touch : Input::touches()) {
    if (touch.phase == TouchPhase::Began) {
      // A finger id that begins while it still owns a control has missed its end, so the old hold
      // is released first and no id fills two slots.
      if (FingerOwner* earlier = ownerOf(touch.fingerId)) {
        release(*earlier);
      }
      fingerBegan(touch);
      continue;
    }
    FingerOwner* owner = ownerOf(touch.fingerId);
    if (owner == nullptr) {
      continue;
    }
    owner->seen = true;
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      release(*owner);
    } else if (TouchButton* button = owner->button.get()) {
      // Slides are summed over all fingers and added to the frame in merge. A slide of 30 units
      // turns by 30 * 0.1 = 3 look units; 20 units upwards at the default zoomPerUnit give 0.2
      // zoom.
      const Vector2 slide = button->fingerMoved(touch);
      if (button->dragLooks) {
        buttonLook_ += slide * kButtonLookScale;
      }
      if (button->dragZooms) {
        buttonZoom_ += slide.y * zoomPerUnit;
      }
    } else if (TouchStick* stick = owner->stick.get()) {
      stick->fingerMoved(touch);
    }
  }
  // A finger that vanished without ending (input was reset) lets go as well.
  for (FingerOwner& owner : owners_) {
    if (owner.finger >= 0 && !owner.seen) {
      release(owner);
    }
  }
  merge();
}

void TouchControls::fingerBegan(const Touch& touch) {
  const UiHit hit = UiInput::raycast(touch.position);
  if (hit.graphic == nullptr || hit.selectable != nullptr ||
      !hit.graphic->transform().isChildOf(transform())) {
    return;
  }
  // Free slots carry finger -1, so this finds the first one; when all are taken the touch is
  // ignored. A filled slot starts as seen, or the last pass of sync would release it in the same
  // frame.
  FingerOwner* slot = ownerOf(-1);
  if (slot == nullptr) {
    return;
  }
  // Climbs from the graphic that was hit to the nearest enabled control, so a touch on a button's
  // icon reaches the button. The isChildOf check above ensures that the climb arrives at this
  // object and stops.
  for (GameObject* o = &hit.graphic->gameObject(); o != &gameObject(); o = o->parent()) {
    if (TouchButton* button = o->getComponent<TouchButton>();
        button != nullptr && button->isActiveAndEnabled()) {
      *slot = FingerOwner{touch.fingerId, button, {}, true};
      button->fingerDown(touch);
      return;
    }
    if (TouchStick* stick = o->getComponent<TouchStick>();
        stick != nullptr && stick->isActiveAndEnabled()) {
      *slot = FingerOwner{touch.fingerId, {}, stick, true};
      stick->fingerDown(touch);
      return;
    }
  }
}

TouchControls::FingerOwner* TouchControls::ownerOf(int finger) {
  for (FingerOwner& owner : owners_) {
    if (owner.finger == finger) {
      return &owner;
    }
  }
  return nullptr;
}

void TouchControls::release(FingerOwner& owner) {
  // A control that now reports a different finger is left alone, so the end of an old touch does
  // not cut off a newer one.
  if (TouchButton* button = owner.button.get();
      button != nullptr && button->finger() == owner.finger) {
    button->fingerUp();
  }
  if (TouchStick* stick = owner.stick.get(); stick != nullptr && stick->finger() == owner.finger) {
    stick->fingerUp();
  }
  owner = FingerOwner{};
}

void TouchControls::releaseAll() {
  for (FingerOwner& owner : owners_) {
    if (owner.finger >= 0) {
      release(owner);
    }
  }
  for (const Handle<TouchButton>& button : buttons_) {
    if (button) {
      button->releaseLatch();
      button->showHeld(false);
    }
  }
}

void TouchControls::merge() {
  DeviceControls::read(frame_);
  std::array<bool, kControlActionCount> touchHeld{};
  for (const Handle<TouchButton>& button : buttons_) {
    if (usable(button)) {
      // The remainder keeps the subscript inside the array. Several buttons may share an action,
      // which is held while any of them is.
      touchHeld[ControlFrame::index(button->action) % kControlActionCount] |= button->touchHeld();
    }
  }
  for (std::size_t i = 0; i < kControlActionCount; ++i) {
    // Edges come from comparing with the previous frame: not held before and held now is a press,
    // the reverse a release. Device edges already in the frame are kept.
    frame_.pressed[i] = frame_.pressed[i] || (touchHeld[i] && !touchHeldBefore_[i]);
    frame_.released[i] = frame_.released[i] || (!touchHeld[i] && touchHeldBefore_[i]);
    frame_.held[i] = frame_.held[i] || touchHeld[i];
  }
  touchHeldBefore_ = touchHeld;
  for (const Handle<TouchButton>& button : buttons_) {
    if (usable(button)) {
      // Runs after the merge, so a button also shows as held when a key or controller holds its
      // action.
      button->showHeld(frame_.isHeld(button->action));
    }
  }
  const float seconds = Engine::exists() ? Time::unscaledDeltaTime() : 0.0f;
  Vector2 move = frame_.move;
  for (const Handle<TouchStick>& stick : sticks_) {
    if (!usable(stick)) {
      continue;
    }
    if (stick->role == TouchStickRole::Move) {
      move += stick->deflection();
    } else if (stick->mode == TouchStickMode::Swipe) {
      // A swipe is a distance already travelled and is added as it is. A tilted stick is a speed,
      // so it is scaled by frame time: deflection 0.5 at a lookRate of 100 over 0.02 seconds adds
      // 1.
      frame_.look += stick->takeSwipe();
    } else {
      frame_.look += stick->deflection() * (stick->lookRate * seconds);
    }
  }
  // Clamped after summing, so that device and stick together move no faster than one of them at
  // full tilt.
  frame_.move = clampLength(move);
  frame_.look += buttonLook_;
  frame_.zoom += buttonZoom_;
}

ENGINE_DESCRIBE(TouchControls) {
  c.field(ENGINE_MEMBER(zoomPerUnit));
}

}  // namespace engine
