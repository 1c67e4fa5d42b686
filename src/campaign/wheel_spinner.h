#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/vector.h"

namespace game {

// Turns its object about a fixed local axis while enabled: a wheel of a vehicle that drives
// through a cutscene.
class WheelSpinner : public engine::Component {
 public:
  ENGINE_CLASS(WheelSpinner);
  engine::Vector3 axis{1, 0, 0};
  float degreesPerSecond = 720;

  void Update() override;
};

}  // namespace game
