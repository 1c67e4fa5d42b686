#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"

namespace game {

// A button of the result, pause and death screens. Every mode whose flag is set acts, in the
// order next scene, pause restart, fail continue, completion back; the first load wins, since the
// scene transition ignores requests while it runs.
class NextLevel : public engine::Component {
 public:
  ENGINE_CLASS(NextLevel);
  bool isNextScene = false;
  bool isFailContinue = false;
  bool isPauseRestart = false;
  bool LevelComplitionBack = false;

  // Listens to the button on its own object.
  void Start() override;

  void ChangeScene();
  // The progress rule: completing the next level of the stored chapter advances its progress
  // and the chosen level; replaying an earlier level changes nothing.
  void IncrementCheck();
};

}  // namespace game
