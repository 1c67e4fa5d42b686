#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"

namespace game {

// Two sample buttons that show a short and a long toast.
class ToastDemo : public engine::Component {
 public:
  ENGINE_CLASS(ToastDemo);
  void ShowSampleToastShort();
  void ShowSampleToastLong();
};

}  // namespace game
