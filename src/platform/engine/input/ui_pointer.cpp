/*
 * Follows fingers from touch-down to lift in a fixed set of press slots and turns them into taps
 * and slider drags. begin() settles whether a press belongs to the interceptor, a slider or a
 * plain widget; later phases find the slot by finger id and stay with that choice.
 */
#include "platform/engine/input/ui_pointer.h"

#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/ui_input.h"

namespace engine {

void UiPointer::process(std::span<const Touch> touches) {
  for (const Touch& touch : touches) {
    if (touch.phase == TouchPhase::Began) {
      begin(touch);
      continue;
    }
    Press* press = pressOf(touch.fingerId);
    if (press == nullptr) {
      continue;
    }
    if (touch.phase == TouchPhase::Ended) {
      end(*press, touch);
    } else if (touch.phase == TouchPhase::Canceled) {
      *press = Press{};
    } else {
      follow(*press, touch);
    }
  }
}

bool UiPointer::pressing(const Selectable& widget) const {
  for (const Press& press : presses_) {
    if (press.active && press.over && press.target.get() == &widget) {
      return true;
    }
  }
  return false;
}

UiPointer::Press* UiPointer::pressOf(int fingerId) {
  for (Press& press : presses_) {
    if (press.active && press.fingerId == fingerId) {
      return &press;
    }
  }
  return nullptr;
}

void UiPointer::begin(const Touch& touch) {
  Press* press = pressOf(touch.fingerId);
  for (std::size_t i = 0; press == nullptr && i < presses_.size(); ++i) {
    if (!presses_[i].active) {
      press = &presses_[i];
    }
  }
  // With all slots taken the finger is ignored until it lifts, since later phases find no slot for
  // it.
  if (press == nullptr) {
    return;
  }
  *press = Press{};
  press->active = true;
  press->fingerId = touch.fingerId;
  // Asked before the raycast, so widgets beneath the interceptor never see the press.
  if (interceptor_ != nullptr && interceptor_->capturesAt(touch.position)) {
    press->intercepted = true;
    return;
  }
  Selectable* widget = UiInput::raycast(touch.position).selectable;
  press->target = widget;
  press->over = widget != nullptr;
  if (auto* slider = dynamic_cast<Slider*>(widget); slider != nullptr && slider->acceptsInput()) {
    press->slider = slider;
    UiInput::dragSlider(*slider, touch.position);
  }
}

void UiPointer::follow(Press& press, const Touch& touch) {
  if (press.intercepted) {
    return;
  }
  // The drag goes on when the finger slides off the slider, and `over` keeps its value.
  if (Slider* slider = press.slider.get()) {
    if (touch.phase == TouchPhase::Moved) {
      UiInput::dragSlider(*slider, touch.position);
    }
    return;
  }
  Selectable* target = press.target.get();
  press.over = target != nullptr && UiInput::raycast(touch.position).selectable == target;
}

void UiPointer::end(Press& press, const Touch& touch) {
  // The slot is freed before any tap runs, so pressing() no longer counts this finger during the
  // callbacks.
  const Press ended = press;
  press = Press{};
  if (ended.intercepted) {
    // A finger that slid off the interceptor taps nothing; the release is not handed to the UI
    // below.
    if (interceptor_ != nullptr && interceptor_->capturesAt(touch.position)) {
      interceptor_->tapAt(touch.position);
    }
    return;
  }
  if (Slider* slider = ended.slider.get()) {
    UiInput::dragSlider(*slider, touch.position);
    return;
  }
  Selectable* target = ended.target.get();
  if (target != nullptr && UiInput::raycast(touch.position).selectable == target) {
    UiInput::tapAt(touch.position);
  }
}

}  // namespace engine
