#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"

namespace game {

// Reports sessions to the analytics service: an app activation once it is ready and on every
// resume.
class AnalyticsScript : public engine::Component {
 public:
  ENGINE_CLASS(AnalyticsScript);
  void Awake() override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace game
