#pragma once

#include <cstdint>
#include <span>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"

namespace engine {

class Button;
class Selectable;

// A screen or a dialog that the keyboard and a controller can use: while it is the top-most
// live scope, the arrows, Tab and the stick move the focus among the widgets under it, Submit
// presses the focused one and Cancel presses its cancel button (back, close, pause). A scope
// that does not take focus (a mission's HUD) only answers Cancel, so the stick and the jump
// button stay with the game.
class NavigationScope : public Component {
 public:
  ENGINE_CLASS(NavigationScope);
  NavigationScope();
  ~NavigationScope() override;

  Button* cancelButton() const { return cancelButton_.get(); }
  void setCancelButton(Button* button);
  Selectable* firstSelected() const { return firstSelected_.get(); }
  void setFirstSelected(Selectable* widget);
  bool takesFocus() const { return takesFocus_; }
  void setTakesFocus(bool takes) { takesFocus_ = takes; }

  // The sort order of the canvas it is drawn on, for picking the one on top.
  int sortOrder() const;
  // Rises each time a scope goes live; among scopes on canvases of one sort order, the one
  // opened last is on top (a dialog over its screen).
  std::uint64_t openedAt() const { return openedAt_; }

  void OnEnable() override;

  static std::span<NavigationScope* const> all();
  // The live scope on top, or null.
  static NavigationScope* top();

 private:
  Handle<Button> cancelButton_;
  Handle<Selectable> firstSelected_;
  bool takesFocus_ = true;
  std::uint64_t openedAt_ = 0;
};

}  // namespace engine
