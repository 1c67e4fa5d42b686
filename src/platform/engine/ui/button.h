#pragma once

#include "platform/engine/component_class.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable {
 public:
  ENGINE_CLASS(Button);
  UiEvent<>& onClick() { return onClick_; }

  // Runs the click listeners when the button accepts input; true when it did.
  bool click();

  bool OnPointerClick(Vector2 screenPoint) override;

 private:
  UiEvent<> onClick_;
};

}  // namespace engine
