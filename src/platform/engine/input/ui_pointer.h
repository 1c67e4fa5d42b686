#pragma once

#include <array>
#include <span>

#include "platform/engine/input/input.h"
#include "platform/engine/object_table.h"

namespace engine {

class Selectable;
class Slider;

// Something drawn over the UI that takes the taps landing on it first (an ad, say).
class PointerInterceptor {
 public:
  virtual ~PointerInterceptor() = default;
  virtual bool capturesAt(Vector2 screenPoint) const = 0;
  // A finger went down and came up on it.
  virtual void tapAt(Vector2 screenPoint) = 0;
};

// Turns the frame's fingers into UI actions, as a player's touches work: a finger that goes down
// and comes up on the same widget taps it at the release point (UiInput::tapAt, exactly as a
// scripted click); a finger that goes down on a slider drags it until it lifts.
class UiPointer {
 public:
  void process(std::span<const Touch> touches);
  // True while a finger that went down on `widget` is still held over it (its pressed look).
  bool pressing(const Selectable& widget) const;
  // Null for none; the interceptor must outlive its use here.
  void setInterceptor(PointerInterceptor* interceptor) { interceptor_ = interceptor; }

 private:
  struct Press {
    bool active = false;
    int fingerId = 0;
    bool intercepted = false;
    bool over = false;
    Handle<Selectable> target;
    Handle<Slider> slider;
  };

  Press* pressOf(int fingerId);
  void begin(const Touch& touch);
  void follow(Press& press, const Touch& touch);
  void end(Press& press, const Touch& touch);

  std::array<Press, InputFeed::kMaxFingers> presses_{};
  PointerInterceptor* interceptor_ = nullptr;
};

}  // namespace engine
