#pragma once

#include "platform/engine/component_class.h"
#include "platform/engine/math/vector.h"

namespace engine {

// A UI widget the player can act on. A non-interactable widget still takes the taps that land
// on it, so that it blocks whatever lies beneath.
class Selectable : public Component {
 public:
  ENGINE_CLASS(Selectable);
  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }
  // Interactable, enabled and on an object active in the hierarchy.
  bool acceptsInput() const { return interactable_ && isActiveAndEnabled(); }

  // A tap at `screenPoint` landed on this widget or on a graphic inside it. True when the widget
  // acted on it.
  virtual bool OnPointerClick(Vector2 screenPoint) = 0;

 protected:
  Selectable() = default;

 private:
  bool interactable_ = true;
};

}  // namespace engine
