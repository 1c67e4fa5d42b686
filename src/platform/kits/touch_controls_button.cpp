/*
 * Turns finger events into a held or toggled action and tints the button's image to match. Awake
 * caches the image and its resting color; fingerDown and fingerUp then track the holding finger's
 * id, with -1 for none. A latching button also flips a latch that outlives the finger. The caller
 * passes the held state to showHeld, because a device other than the finger can hold the action
 * too.
 */
#include "platform/kits/touch_controls_button.h"

#include "platform/engine/game_object.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"

namespace engine {

template <>
struct FieldCodec<ControlAction> : EnumCodec<ControlAction> {
  static constexpr EnumName<ControlAction> names[] = {
      {"Fire", ControlAction::Fire},
      {"Aim", ControlAction::Aim},
      {"Reload", ControlAction::Reload},
      {"Jump", ControlAction::Jump},
      {"Crouch", ControlAction::Crouch},
      {"Prone", ControlAction::Prone},
      {"Sprint", ControlAction::Sprint},
      {"LeanLeft", ControlAction::LeanLeft},
      {"LeanRight", ControlAction::LeanRight},
      {"Use", ControlAction::Use},
      {"Grenade", ControlAction::Grenade},
      {"Melee", ControlAction::Melee},
      {"WeaponNext", ControlAction::WeaponNext},
      {"WeaponPrevious", ControlAction::WeaponPrevious},
      {"CameraToggle", ControlAction::CameraToggle},
  };
};

void TouchButton::Awake() {
  image_ = gameObject().getComponent<Image>();
  if (image_) {
    baseColor_ = image_->color();
  }
}

void TouchButton::OnDisable() {
  finger_ = -1;
  latched_ = false;
  showHeld(false);
}

void TouchButton::fingerDown(const Touch& touch) {
  finger_ = touch.fingerId;
  // Only a press flips the latch: press, lift, press, lift gives true, true, false, false.
  if (latching) {
    latched_ = !latched_;
  }
}

Vector2 TouchButton::fingerMoved(const Touch& touch) {
  return touch.deltaPosition * unitsPerPixel();
}

void TouchButton::fingerUp() {
  finger_ = -1;
}

void TouchButton::showHeld(bool held) {
  // Repeated calls with an unchanged state stop here, so the color is set only on a change.
  if (held == shownHeld_ || !image_) {
    return;
  }
  shownHeld_ = held;
  image_->setColor(held ? Color::Lerp(baseColor_, Color::white(), Mathf::Clamp01(heldTint))
                        : baseColor_);
}

float TouchButton::unitsPerPixel() const {
  const RectTransform* rect = gameObject().getComponent<RectTransform>();
  const float scale = rect != nullptr ? rect->frame().scale.x : 1.0f;
  // At a frame scale of 2, a 10 pixel slide becomes 5 units; a scale of zero or less falls back to
  // 1.
  return scale > 0 ? 1.0f / scale : 1.0f;
}

ENGINE_DESCRIBE(TouchButton) {
  c.field(ENGINE_MEMBER(action))
      .field(ENGINE_MEMBER(latching))
      .field(ENGINE_MEMBER(dragLooks))
      .field(ENGINE_MEMBER(dragZooms))
      .field(ENGINE_MEMBER(heldTint));
}

}  // namespace engine
