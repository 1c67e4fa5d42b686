/*
 * Holds an on/off state and enables a mark graphic to match it. Clicks and calls from code both go
 * through set, which updates the mark before it notifies listeners.
 */
#include "platform/engine/ui/toggle.h"

#include "platform/engine/ui/ui_field_codecs.h"

namespace engine {

void Toggle::setIsOn(bool on) {
  set(on, true);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  set(on, false);
}

void Toggle::setGraphic(Graphic* graphic) {
  graphic_ = graphic;
  showState();
}

bool Toggle::OnPointerClick(Vector2 /*screenPoint*/) {
  if (!acceptsInput()) {
    return false;
  }
  setIsOn(!isOn_);
  return true;
}

void Toggle::OnEnable() {
  // The state and the graphic are described as plain fields without setters, so the mark is
  // matched to them here, without an event.
  showState();
}

void Toggle::set(bool on, bool notify) {
  // Also stops a listener that writes the same state back from looping.
  if (on == isOn_) {
    return;
  }
  isOn_ = on;
  showState();
  if (notify) {
    onValueChanged_.invoke(on);
  }
}

void Toggle::showState() {
  if (Graphic* mark = graphic_.get()) {
    mark->setEnabled(isOn_);
  }
}

ENGINE_DESCRIBE(Toggle) {
  c.inherit<Selectable>()
      .field(ENGINE_MEMBER(isOn_))
      .field(ENGINE_MEMBER(graphic_))
      .field(ENGINE_MEMBER(onValueChanged_))
      .operation("set_isOn", &Toggle::setIsOn);
}

}  // namespace engine
