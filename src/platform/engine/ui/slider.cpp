/*
 * Keeps a number inside a range and mirrors it onto the anchors or fill amount of two optional
 * rects. New values, whether from code or from a pointer, go through set, while changes to the
 * range or the rounding go through refit. Both store the clamped value, redraw, and notify last,
 * so listeners see a slider that already shows its new state.
 */
#include "platform/engine/ui/slider.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/ui_field_codecs.h"

namespace engine {
namespace {

float& component(Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

}  // namespace

void Slider::setMinValue(float value) {
  const float previous = this->value();
  minValue_ = value;
  refit(previous);
}

void Slider::setMaxValue(float value) {
  // Must be read before the bound changes, because value() clamps against the current bounds. With
  // 8 stored and the maximum going from 10 to 5, previous is 8 and refit arrives at 5, so
  // listeners are told.
  const float previous = this->value();
  maxValue_ = value;
  refit(previous);
}

void Slider::setWholeNumbers(bool whole) {
  const float previous = value();
  wholeNumbers_ = whole;
  refit(previous);
}

void Slider::setValue(float value) {
  set(value, true);
}

void Slider::setValueWithoutNotify(float value) {
  set(value, false);
}

float Slider::normalizedValue() const {
  // A range without width has no fraction to compute, so it is settled before InverseLerp.
  if (Mathf::Approximately(minValue_, maxValue_)) {
    return 0;
  }
  return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::setNormalizedValue(float fraction) {
  setValue(Mathf::Lerp(minValue_, maxValue_, fraction));
}

void Slider::setDirection(SliderDirection direction) {
  direction_ = direction;
  updateVisuals();
}

void Slider::setFillRect(RectTransform* fill) {
  fillRect_ = fill;
  updateVisuals();
}

void Slider::setHandleRect(RectTransform* handle) {
  handleRect_ = handle;
  updateVisuals();
}

bool Slider::dragTo(Vector2 screenPoint) {
  if (!acceptsInput()) {
    return false;
  }
  const Rect area = RectTransform::frameOf(gameObject()).screenRect();
  const float length = axis() == 0 ? area.width : area.height;
  // Written as a negated comparison so that a NaN length is refused along with zero, before the
  // division below.
  if (!(length > 0)) {
    return false;
  }
  const float offset = axis() == 0 ? screenPoint.x - area.x : screenPoint.y - area.y;
  const float fraction = Mathf::Clamp01(offset / length);
  // The fraction runs from the left or lower edge, so a reversed slider flips it: a quarter of the
  // way from the left gives 0.75 for RightToLeft.
  setNormalizedValue(reversed() ? 1 - fraction : fraction);
  return true;
}

bool Slider::OnPointerClick(Vector2 screenPoint) {
  return dragTo(screenPoint);
}

void Slider::OnEnable() {
  // The stored field may lie outside the range, since it is described without a setter. It is
  // brought in here without firing the event.
  value_ = value();
  updateVisuals();
}

float Slider::clampValue(float value) const {
  const float clamped = Mathf::Clamp(value, minValue_, maxValue_);
  // With whole numbers on, 2.5 becomes 2 and 3.5 becomes 4 under the default rounding mode.
  return wholeNumbers_ ? std::nearbyint(clamped) : clamped;
}

void Slider::set(float value, bool notify) {
  // NaN compares unequal even to itself, so further down it would count as a change.
  if (std::isnan(value)) {
    Log::warning("Slider " + gameObject().path() + ": value NaN ignored");
    return;
  }
  const float previous = this->value();
  value_ = clampValue(value);
  // Compares after clamping: setting 15 on a slider already at its maximum of 10 changes nothing
  // and stays silent.
  if (value_ == previous) {
    return;
  }
  updateVisuals();
  if (notify) {
    onValueChanged_.invoke(value_);
  }
}

void Slider::refit(float previous) {
  value_ = value();
  // Redraws even when the value stays the same, because the range may have moved under it: 5 sits
  // at 0.5 in 0 to 10 but at 0.25 in 0 to 20.
  updateVisuals();
  if (value_ != previous) {
    onValueChanged_.invoke(value_);
  }
}

void Slider::updateVisuals() {
  const float fraction = normalizedValue();
  const int along = axis();
  if (RectTransform* fill = fillRect_.get()) {
    Image* image = fill->gameObject().getComponent<Image>();
    // An image with a fill method gets the bare fraction, and the slider's direction plays no
    // part. Other fills are stretched by their anchors.
    if (image != nullptr && image->fillMethod() != FillMethod::None) {
      image->setFillAmount(fraction);
    } else {
      Vector2 low{0, 0};
      Vector2 high{1, 1};
      // A reversed fill keeps its high edge at 1 and moves the low one: a fraction of 0.25 spans
      // 0.75 to 1.
      if (reversed()) {
        component(low, along) = 1 - fraction;
      } else {
        component(high, along) = fraction;
      }
      fill->setAnchorMin(low);
      fill->setAnchorMax(high);
    }
  }
  if (RectTransform* handle = handleRect_.get()) {
    Vector2 low{0, 0};
    Vector2 high{1, 1};
    const float at = reversed() ? 1 - fraction : fraction;
    // Equal anchors along the axis pin the handle to one position, while across the axis they
    // still span 0 to 1.
    component(low, along) = at;
    component(high, along) = at;
    handle->setAnchorMin(low);
    handle->setAnchorMax(high);
  }
}

bool Slider::reversed() const {
  return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

int Slider::axis() const {
  return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft
             ? 0
             : 1;
}

ENGINE_DESCRIBE(Slider) {
  c.inherit<Selectable>()
      .field(ENGINE_MEMBER(minValue_))
      .field(ENGINE_MEMBER(maxValue_))
      .field(ENGINE_MEMBER(wholeNumbers_))
      .field(ENGINE_MEMBER(value_))
      .field(ENGINE_MEMBER(direction_))
      .field(ENGINE_MEMBER(fillRect_))
      .field(ENGINE_MEMBER(handleRect_))
      .field(ENGINE_MEMBER(onValueChanged_))
      .operation("set_value", &Slider::setValue)
      .operation("set_normalizedValue", &Slider::setNormalizedValue);
}

}  // namespace engine
