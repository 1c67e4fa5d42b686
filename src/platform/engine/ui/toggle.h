#pragma once

#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/ui_event.h"

namespace engine {

// An on/off switch. Its graphic (the check mark) is enabled exactly while it is on.
class Toggle : public Selectable {
 public:
  ENGINE_CLASS(Toggle);
  bool isOn() const { return isOn_; }
  // Fires onValueChanged when the state changes, whether or not the toggle is interactable.
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  UiEvent<bool>& onValueChanged() { return onValueChanged_; }

  Graphic* graphic() const { return graphic_.get(); }
  void setGraphic(Graphic* graphic);

  // A tap switches the toggle when it accepts input.
  bool OnPointerClick(Vector2 screenPoint) override;

  void OnEnable() override;

 private:
  void set(bool on, bool notify);
  void showState();

  bool isOn_ = false;
  Handle<Graphic> graphic_;
  UiEvent<bool> onValueChanged_;
};

}  // namespace engine
