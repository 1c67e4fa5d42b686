#pragma once

#include <cstdint>

#include "platform/engine/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"
#include "platform/engine/routine.h"

namespace game {

// Ambient movement of a background character: from time to time a 50-frame ramp of the
// animator's "Blend" moves it to its next pose.
class CharacterMovementAnim : public engine::Component {
 public:
  ENGINE_CLASS(CharacterMovementAnim);
  engine::Handle<engine::Animator> CharacterAnimator;
  float Value = 0;
  std::int32_t count = 1000;
  float RandomTime = 0;

  void Start() override;
  void LateUpdate() override;

 private:
  engine::Routine cycle();
  void initialStep();

  int set_ = -1;    // "Set"
  int blend_ = -1;  // "Blend"
};

}  // namespace game
