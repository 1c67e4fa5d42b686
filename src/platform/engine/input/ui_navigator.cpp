/*
 * Moves a UI focus with keys, stick and D-pad inside the top navigation scope. Each frame
 * process() turns Tab and the axes into at most one move, handles cancel, makes sure that the
 * focus sits on a usable widget, and then presses that widget, steps a slider or moves on. The
 * candidate list is gathered afresh from the scope's object tree whenever it is needed, so its raw
 * pointers matter only within one call. The focus itself is a handle that is read again at each
 * use.
 */
#include "platform/engine/input/ui_navigator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/navigation_scope.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/toggle.h"

namespace engine {
namespace {

// A stick or key pair counts as pushed past this deflection, and as let go below the lower one.
constexpr float kPush = 0.5f;
// The gap between the two limits keeps a stick resting near 0.5 from flickering between pushed and
// let go, which would make each crossing a new move.
constexpr float kRelease = 0.3f;
// Holding a direction repeats the move, as a held key does in a text field.
constexpr float kFirstRepeat = 0.45f;
constexpr float kRepeat = 0.15f;
// Off-axis distance counts double, so the focus goes to the widget most nearly that way.
constexpr float kOffAxisWeight = 2;

Vector2 centreOf(const Selectable& widget) {
  const RectTransform* rect = widget.gameObject().getComponent<RectTransform>();
  return rect != nullptr ? rect->screenRect().center() : Vector2{};
}

// An object counts as under itself, so a widget on the scope's own object can keep the focus.
bool under(const GameObject& object, const GameObject& root) {
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
    if (o == &root) {
      return true;
    }
  }
  return false;
}

// Goes depth first. An inactive object cuts off its whole subtree, while a widget that takes no
// input is left out but its children are still searched.
void collect(const GameObject& object, std::vector<Selectable*>& out) {
  if (!object.activeInHierarchy()) {
    return;
  }
  if (Selectable* widget = object.getComponent<Selectable>();
      widget != nullptr && widget->acceptsInput() &&
      object.getComponent<RectTransform>() != nullptr) {
    out.push_back(widget);
  }
  for (const auto& child : object.children()) {
    collect(*child, out);
  }
}

// Top to bottom, then left to right; widgets whose centres are within a few pixels of height
// share a row.
bool readsBefore(const Selectable* a, const Selectable* b) {
  constexpr float kRowTolerance = 8;
  const Vector2 pa = centreOf(*a);
  const Vector2 pb = centreOf(*b);
  if (std::abs(pa.y - pb.y) > kRowTolerance) {
    // Screen y grows upward, as in moveFocus() where Up is +1, so the larger y reads first.
    return pa.y > pb.y;
  }
  return pa.x < pb.x;
}

}  // namespace

UiNavigator::UiNavigator()
    : horizontal_(Input::axis(InputNames::kHorizontal)),
      vertical_(Input::axis(InputNames::kVertical)),
      navigateHorizontal_(Input::axis(InputNames::kNavigateHorizontal)),
      navigateVertical_(Input::axis(InputNames::kNavigateVertical)),
      submit_(Input::button(InputNames::kSubmit)),
      cancel_(Input::button(InputNames::kCancel)) {}

Selectable* UiNavigator::focused() const {
  return focused_.get();
}

bool UiNavigator::focusShown() const {
  return shown_ && focused_.get() != nullptr;
}

void UiNavigator::process() {
  NavigationScope* scope = NavigationScope::top();
  // Read before the early returns so that the held direction stays up to date without a scope;
  // otherwise a stick already held when a menu opens would count as a fresh push.
  const Move move = readMove();
  if (scope == nullptr) {
    focused_ = nullptr;
    return;
  }
  // Comes before the takesFocus() test, so a scope without focus can still be cancelled. The
  // return drops the frame's move and submit and avoids using a scope that the click may have
  // closed.
  if (Input::getButtonDown(cancel_)) {
    if (Button* back = scope->cancelButton(); back != nullptr && back->acceptsInput()) {
      back->click();
    }
    return;
  }
  if (!scope->takesFocus()) {
    focused_ = nullptr;
    return;
  }
  refreshFocus(*scope);
  const bool submitted = Input::getButtonDown(submit_);
  if (move == Move::None && !submitted) {
    return;
  }
  if (!shown_) {
    // The first key or stick use shows where the focus is, without acting.
    shown_ = focused_.get() != nullptr;
    return;
  }
  // Submit wins when both arrive in one frame. A move that a slider takes does not also move the
  // focus.
  if (submitted) {
    submit();
  } else if (!stepSlider(move)) {
    moveFocus(move);
  }
}

// Gives a move on the frame the direction changes and again at each repeat, and None in between.
// Tab returns early and leaves held_ and repeatAt_ as they are.
UiNavigator::Move UiNavigator::readMove() {
  if (Input::getKeyDown(KeyCode::Tab)) {
    const bool back = Input::getKey(KeyCode::LeftShift) || Input::getKey(KeyCode::RightShift);
    return back ? Move::Previous : Move::Next;
  }
  // Clamping the sum makes stick and D-pad pushed together count as one full push; pushed opposite
  // ways they cancel out.
  const float x = std::clamp(
      Input::getAxisRaw(horizontal_) + Input::getAxisRaw(navigateHorizontal_), -1.0f, 1.0f);
  const float y =
      std::clamp(Input::getAxisRaw(vertical_) + Input::getAxisRaw(navigateVertical_), -1.0f, 1.0f);
  Move now = Move::None;
  const float strongest = std::max(std::abs(x), std::abs(y));
  // A stick at 0.4 starts no move, but it goes on holding a direction that began at 0.5 or more.
  const float threshold = held_ == Move::None ? kPush : kRelease;
  if (strongest >= threshold) {
    if (std::abs(x) >= std::abs(y)) {
      now = x < 0 ? Move::Left : Move::Right;
    } else {
      now = y > 0 ? Move::Up : Move::Down;
    }
  }
  const float time = static_cast<float>(Engine::current().clock().unscaledTime());
  // Every change acts at once and restarts the long delay, also one straight from Left to Up. A
  // direction held from time 10 moves at about 10, 10.45, 10.6 and 10.75.
  if (now != held_) {
    held_ = now;
    repeatAt_ = time + kFirstRepeat;
    return now;
  }
  if (now != Move::None && time >= repeatAt_) {
    repeatAt_ = time + kRepeat;
    return now;
  }
  return Move::None;
}

void UiNavigator::gatherCandidates(const NavigationScope& scope) {
  candidates_.clear();
  collect(scope.gameObject(), candidates_);
  std::stable_sort(candidates_.begin(), candidates_.end(), readsBefore);
}

// Keeps a focus that is still usable and inside the scope; otherwise takes the scope's own first
// choice, and failing that the first widget in reading order, or null if there is none.
void UiNavigator::refreshFocus(const NavigationScope& scope) {
  const Selectable* current = focused_.get();
  if (current != nullptr && current->acceptsInput() &&
      under(current->gameObject(), scope.gameObject())) {
    return;
  }
  Selectable* first = scope.firstSelected();
  if (first != nullptr && first->acceptsInput()) {
    focused_ = first;
    return;
  }
  gatherCandidates(scope);
  focused_ = candidates_.empty() ? nullptr : candidates_.front();
}

void UiNavigator::moveFocus(Move move) {
  Selectable* current = focused_.get();
  const NavigationScope* scope = NavigationScope::top();
  if (current == nullptr || scope == nullptr) {
    return;
  }
  gatherCandidates(*scope);
  if (move == Move::Next || move == Move::Previous) {
    const auto at = std::find(candidates_.begin(), candidates_.end(), current);
    if (at == candidates_.end() || candidates_.empty()) {
      return;
    }
    const auto count = static_cast<std::ptrdiff_t>(candidates_.size());
    std::ptrdiff_t index = at - candidates_.begin() + (move == Move::Next ? 1 : -1);
    // Adding count keeps the index from going negative: with 4 widgets, Previous from the first
    // gives (-1 + 4) % 4 = 3, the last one, and Next from there gives 0.
    index = (index + count) % count;
    focused_ = candidates_[static_cast<std::size_t>(index)];
    return;
  }
  const Vector2 from = centreOf(*current);
  const Vector2 way = move == Move::Left    ? Vector2{-1, 0}
                      : move == Move::Right ? Vector2{1, 0}
                      : move == Move::Up    ? Vector2{0, 1}
                                            : Vector2{0, -1};
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* candidate : candidates_) {
    if (candidate == current) {
      continue;
    }
    const Vector2 offset = centreOf(*candidate) - from;
    const float along = offset.x * way.x + offset.y * way.y;
    // Leaves out widgets behind or level with the current one, so that Right never picks a widget
    // straight above.
    if (along <= 1) {
      continue;
    }
    const float across = std::abs(offset.x * way.y - offset.y * way.x);
    // Moving right, a widget at offset (100, 0) scores 100 and beats one at (60, 30), which scores
    // 60 + 2 * 30 = 120. On equal scores the earlier one in reading order stays.
    const float score = along + kOffAxisWeight * across;
    if (best == nullptr || score < bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
  if (best != nullptr) {
    focused_ = best;
  }
}

void UiNavigator::submit() {
  Selectable* widget = focused_.get();
  if (widget == nullptr || !widget->acceptsInput()) {
    return;
  }
  if (auto* button = dynamic_cast<Button*>(widget)) {
    button->click();
  } else if (auto* toggle = dynamic_cast<Toggle*>(widget)) {
    toggle->setIsOn(!toggle->isOn());
  }
}

// True means that the move is used up, even if the slider is already at its end. Up and down
// return false, so they still lead the focus away from a slider.
bool UiNavigator::stepSlider(Move move) {
  auto* slider = dynamic_cast<Slider*>(focused_.get());
  if (slider == nullptr || (move != Move::Left && move != Move::Right)) {
    return false;
  }
  const float range = slider->maxValue() - slider->minValue();
  // A slider from 0 to 5 steps by 0.5, or by 1 when it holds whole numbers.
  const float step = slider->wholeNumbers() ? 1.0f : range / 10;
  slider->setValue(slider->value() + (move == Move::Right ? step : -step));
  return true;
}

}  // namespace engine
