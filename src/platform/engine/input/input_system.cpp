/*
 * Joins the engine's input stage for as long as it lives and, each frame, commits the gathered
 * input before the pointer and then the navigator run, since both work from the committed frame.
 */
#include "platform/engine/input/input_system.h"

#include "platform/engine/input/input.h"

namespace engine {

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
  engine_.addSystem(FrameStage::Input, SystemOrder::InputCommit, *this);
}

InputSystem::~InputSystem() {
  engine_.removeSystem(*this);
}

void InputSystem::runStage(FrameStage stage) {
  if (stage != FrameStage::Input) {
    return;
  }
  Input::feed().commitFrame(engine_.clock().unscaledDeltaTime());
  pointer_.process(Input::touches());
  if (Input::touchCount() > 0) {
    navigator_.pointerUsed();
  }
  navigator_.process();
}

}  // namespace engine
