#pragma once

#include "platform/engine/component.h"

namespace game {

// Two sample buttons that show a short and a long toast.
class ToastDemo : public engine::Component {
 public:
  void ShowSampleToastShort();
  void ShowSampleToastLong();
};

}  // namespace game
