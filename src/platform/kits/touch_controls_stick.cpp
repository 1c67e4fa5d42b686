/*
 * Turns one finger's movement into either a joystick deflection or an accumulated swipe. In
 * joystick mode fingerDown fixes a centre in screen pixels, and follow measures each later
 * position against it. In swipe mode the slides add up in swipe_ until takeSwipe empties it.
 * Screen positions are in pixels while radius and knob positions are in canvas units, so the frame
 * scale converts between them.
 */
#include "platform/kits/touch_controls_stick.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/rect_transform.h"

namespace engine {

template <>
struct FieldCodec<TouchStickRole> : EnumCodec<TouchStickRole> {
  static constexpr EnumName<TouchStickRole> names[] = {{"Move", TouchStickRole::Move},
                                                       {"Look", TouchStickRole::Look}};
};

template <>
struct FieldCodec<TouchStickMode> : EnumCodec<TouchStickMode> {
  static constexpr EnumName<TouchStickMode> names[] = {{"Joystick", TouchStickMode::Joystick},
                                                       {"Swipe", TouchStickMode::Swipe}};
};

namespace {

// Screen pixels per canvas unit at `rect`, never zero.
float pixelsPerUnit(const LayoutFrame& frame) {
  // Callers divide by this, so a scale of zero or less is replaced by 1.
  return frame.scale.x > 0 ? frame.scale.x : 1.0f;
}

}  // namespace

void TouchStick::Awake() {
  // The resting place is recorded only for a separate base, as the stick's own rect is never
  // moved.
  if (RectTransform* rect = baseRect(); rect != nullptr && base) {
    baseRest_ = rect->anchoredPosition();
  }
}

void TouchStick::OnDisable() {
  // Lifting the finger leaves swipe_ alone, so a slide made just before the lift can still be
  // taken; disabling has to drop it separately.
  fingerUp();
  swipe_ = {};
}

Vector2 TouchStick::takeSwipe() {
  const Vector2 taken = swipe_;
  swipe_ = {};
  return taken;
}

void TouchStick::fingerDown(const Touch& touch) {
  finger_ = touch.fingerId;
  if (mode == TouchStickMode::Swipe) {
    return;
  }
  RectTransform* rect = baseRect();
  if (rect == nullptr) {
    center_ = touch.position;
  } else if (floating && base) {
    const Vector2 shift = touch.position - rect->screenRect().center();
    const GameObject* parent = rect->gameObject().parent();
    // The anchored position is in the parent's units, so the pixel shift is divided by the
    // parent's scale: 60 pixels at scale 2 moves the base 30 units.
    const float scale = parent != nullptr ? pixelsPerUnit(RectTransform::frameOf(*parent)) : 1.0f;
    rect->setAnchoredPosition(rect->anchoredPosition() + shift / scale);
    center_ = touch.position;
  } else {
    center_ = rect->screenRect().center();
  }
  follow(touch.position);
}

void TouchStick::fingerMoved(const Touch& touch) {
  if (mode == TouchStickMode::Swipe) {
    const RectTransform* rect = gameObject().getComponent<RectTransform>();
    const float scale = rect != nullptr ? pixelsPerUnit(rect->frame()) : 1.0f;
    swipe_ += touch.deltaPosition * (swipeScale / scale);
    return;
  }
  follow(touch.position);
}

void TouchStick::fingerUp() {
  finger_ = -1;
  deflection_ = {};
  placeKnob({});
  if (RectTransform* rect = baseRect(); rect != nullptr && base && floating) {
    rect->setAnchoredPosition(baseRest_);
  }
}

RectTransform* TouchStick::baseRect() const {
  if (base) {
    return base.get();
  }
  return gameObject().getComponent<RectTransform>();
}

void TouchStick::follow(Vector2 screenPoint) {
  const RectTransform* rect = baseRect();
  const float scale = rect != nullptr ? pixelsPerUnit(rect->frame()) : 1.0f;
  // The minimum radius of 1 keeps the divisions by reach below away from zero.
  const float reach = std::max(radius, 1.0f) * scale;
  Vector2 offset = screenPoint - center_;
  const float length = offset.magnitude();
  if (length > reach) {
    offset = offset * (reach / length);
  }
  const float amount = std::min(length / reach, 1.0f);
  // The 0.95 cap keeps 1 - dead above zero for the rescaling below.
  const float dead = std::clamp(deadZone, 0.0f, 0.95f);
  if (amount <= dead || length <= 0) {
    deflection_ = {};
  } else {
    // Rescaling makes the deflection grow from zero at the dead zone's edge instead of jumping.
    // With radius 80, scale 1 and dead zone 0.12, a finger 44.8 pixels out gives amount 0.56 and
    // deflection 0.44 / 0.88 = 0.5.
    const float scaled = (amount - dead) / (1 - dead);
    deflection_ = offset * (scaled / offset.magnitude());
  }
  // The knob uses the clamped offset without the dead zone, so it shows small movements that give
  // no deflection.
  placeKnob(offset / scale);
}

void TouchStick::placeKnob(Vector2 units) {
  if (knob) {
    knob->setAnchoredPosition(units);
  }
}

ENGINE_DESCRIBE(TouchStick) {
  c.field(ENGINE_MEMBER(role))
      .field(ENGINE_MEMBER(mode))
      .field(ENGINE_MEMBER(radius))
      .field(ENGINE_MEMBER(deadZone))
      .field(ENGINE_MEMBER(floating))
      .field(ENGINE_MEMBER(swipeScale))
      .field(ENGINE_MEMBER(lookRate))
      .field(ENGINE_MEMBER(base))
      .field(ENGINE_MEMBER(knob));
}

}  // namespace engine
