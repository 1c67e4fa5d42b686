#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"

namespace game {

// Signal receiver the cutscene timelines call at their marks; the marks have no effect.
class TimeLineScript : public engine::Component {
 public:
  ENGINE_CLASS(TimeLineScript) {
    c.operation(ENGINE_MEMBER(GreenOn)).operation(ENGINE_MEMBER(GreenOff));
  }
  void GreenOn() {}
  void GreenOff() {}
};

}  // namespace game
