#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/input/ui_navigator.h"
#include "platform/engine/input/ui_pointer.h"

namespace engine {

// The input stage of the frame for a feeder of Input (the window): commits what arrived since
// the last frame, then lets the fingers, then the keys and controllers act on the UI. Joins
// `engine` until destroyed; the engine must outlive it.
class InputSystem final : public FrameSystem {
 public:
  explicit InputSystem(Engine& engine);
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  UiPointer& pointer() { return pointer_; }
  UiNavigator& navigator() { return navigator_; }
  void runStage(FrameStage stage) override;

 private:
  Engine& engine_;
  UiPointer pointer_;
  UiNavigator navigator_;
};

}  // namespace engine
