#include "platform/engine/ui/button.h"

namespace engine {

bool Button::click() {
  if (!acceptsInput()) {
    return false;
  }
  onClick_.invoke();
  return true;
}

bool Button::OnPointerClick(Vector2 /*screenPoint*/) {
  return click();
}

}  // namespace engine
