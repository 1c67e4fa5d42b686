/*
 * Ramps the animator's "Blend" in bursts. The cycle coroutine only decides when a burst starts, by
 * setting count to 0; LateUpdate does the work, adding 0.02 a frame while count is below 50. As
 * count starts at 1000, nothing moves before the first wait is over.
 */
#include "campaign/character_movement_anim.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"

namespace game {

ENGINE_DESCRIBE(CharacterMovementAnim) {
  c.field(ENGINE_MEMBER(CharacterAnimator))
      .field(ENGINE_MEMBER(Value))
      .field(ENGINE_MEMBER(count))
      .field(ENGINE_MEMBER(RandomTime));
}

void CharacterMovementAnim::Start() {
  set_ = engine::Animator::parameterId("Set");
  blend_ = engine::Animator::parameterId("Blend");
  StartCoroutine(cycle());
}

void CharacterMovementAnim::initialStep() {
  if (engine::Animator* animator = CharacterAnimator.get()) {
    animator->setBool(set_, true);
  }
  RandomTime = static_cast<float>(engine::Engine::current().random().range(7, 25));
}

engine::Routine CharacterMovementAnim::cycle() {
  co_await engine::WaitForSeconds{10};
  initialStep();
  for (;;) {
    co_await engine::WaitForSeconds{RandomTime};
    count = 0;
    RandomTime = static_cast<float>(engine::Engine::current().random().range(5, 25));
  }
}

// One burst raises Value by about 1 (50 x 0.02), so the next carries on from there towards 2.
void CharacterMovementAnim::LateUpdate() {
  if (count < 50) {
    engine::Log::info("hEre In Update");
    Value += 0.02f;
    count += 1;
    if (engine::Animator* animator = CharacterAnimator.get()) {
      animator->setFloat(blend_, Value);
    }
  }
  // Clearing count as well starts a new ramp from 0 on the next frame, without waiting for the
  // coroutine.
  if (Value >= 2.0f) {
    Value = 0;
    count = 0;
  }
}

}  // namespace game
