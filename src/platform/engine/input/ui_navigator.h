#pragma once

#include <vector>

#include "platform/engine/input/input.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"

namespace engine {

class NavigationScope;
class Selectable;

// Menus without a mouse. Each frame it reads the frame's input: the arrows, WASD, the left stick
// (the Horizontal and Vertical axes) and the D-pad (the Navigate axes) move the focus to the
// nearest widget that way, Tab and Shift+Tab go through the widgets in reading order, Submit
// (Return, a controller's A) presses the focused widget and Cancel (Escape, B) presses the top
// scope's cancel button. On a focused slider, left and right change its value. The focus is shown
// from the first key or stick use until a finger or the mouse taps again.
class UiNavigator {
 public:
  UiNavigator();

  void process();
  // A finger or the mouse acted: the focus stays where it is but is no longer drawn.
  void pointerUsed() { shown_ = false; }

  // The widget that has the focus, or null; `focusShown` says whether to draw it.
  Selectable* focused() const;
  bool focusShown() const;

 private:
  enum class Move { None, Left, Right, Up, Down, Next, Previous };

  Move readMove();
  void gatherCandidates(const NavigationScope& scope);
  void refreshFocus(const NavigationScope& scope);
  void moveFocus(Move move);
  void submit();
  bool stepSlider(Move move);

  InputAxis horizontal_;
  InputAxis vertical_;
  InputAxis navigateHorizontal_;
  InputAxis navigateVertical_;
  InputButton submit_;
  InputButton cancel_;
  Handle<Selectable> focused_;
  bool shown_ = false;
  // The stick direction held last, and when it repeats.
  Move held_ = Move::None;
  float repeatAt_ = 0;
  std::vector<Selectable*> candidates_;
};

}  // namespace engine
