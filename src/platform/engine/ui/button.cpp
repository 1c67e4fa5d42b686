/*
 * Runs a button's listeners on a click; pointer taps go through click(), so both routes obey the
 * same acceptsInput() check.
 */
#include "platform/engine/ui/button.h"

#include "platform/engine/ui/ui_field_codecs.h"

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

ENGINE_DESCRIBE(Button) {
  c.inherit<Selectable>().field(ENGINE_MEMBER(onClick_));
}

}  // namespace engine
