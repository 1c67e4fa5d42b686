#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"

namespace engine {

// Post-processing of the camera picture: a saturation from -100 (grey) through 0 (unchanged) to
// 100 (twice as saturated). The first enabled one applies to the frame.
class ColorGrading final : public Component {
 public:
  ENGINE_CLASS(ColorGrading);
  float saturation() const { return saturation_; }
  // Kept in [-100, 100]; NaN is logged and ignored.
  void setSaturation(float saturation);

  static ColorGrading* active();
  // The active grading's saturation, 0 without one.
  static float currentSaturation();

  void OnEnable() override;
  void OnDisable() override;

 private:
  float saturation_ = 0;
};

}  // namespace engine
