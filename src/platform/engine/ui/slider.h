#pragma once

#include <cstdint>

#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/ui_event.h"

namespace engine {

enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value in [minValue, maxValue], shown by a fill that grows along the slider's direction and
// an optional handle. Every change of the value fires onValueChanged, whether it comes from the
// player or from code, unless it is set without notification.
class Slider : public Selectable {
 public:
  ENGINE_CLASS(Slider);
  float minValue() const { return minValue_; }
  void setMinValue(float value);
  float maxValue() const { return maxValue_; }
  void setMaxValue(float value);
  // Values are rounded to whole numbers (halves to even).
  bool wholeNumbers() const { return wholeNumbers_; }
  void setWholeNumbers(bool whole);

  // Always in the range, and whole when wholeNumbers is set.
  float value() const { return clampValue(value_); }
  // Clamps (and rounds); fires onValueChanged when the value changes. NaN is logged and ignored.
  void setValue(float value);
  void setValueWithoutNotify(float value);
  // The value as a fraction of the range; 0 for an empty range.
  float normalizedValue() const;
  void setNormalizedValue(float fraction);
  UiEvent<float>& onValueChanged() { return onValueChanged_; }

  SliderDirection direction() const { return direction_; }
  void setDirection(SliderDirection direction);
  // The fill's anchors (or, for a filled Image, its fill amount) follow the value.
  RectTransform* fillRect() const { return fillRect_.get(); }
  void setFillRect(RectTransform* fill);
  // The handle's anchors sit at the value along the direction.
  RectTransform* handleRect() const { return handleRect_.get(); }
  void setHandleRect(RectTransform* handle);

  // Sets the value from where `screenPoint` lies along the slider's rect (points past an end
  // give that end), when the slider accepts input. True when it did.
  bool dragTo(Vector2 screenPoint);
  bool OnPointerClick(Vector2 screenPoint) override;

  void OnEnable() override;

 private:
  float clampValue(float value) const;
  void set(float value, bool notify);
  // After a change of the range or of wholeNumbers: the value moves into it and listeners hear
  // of it if it changed.
  void refit(float previous);
  void updateVisuals();
  bool reversed() const;
  int axis() const;

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Handle<RectTransform> fillRect_;
  Handle<RectTransform> handleRect_;
  UiEvent<float> onValueChanged_;
};

}  // namespace engine
