/*
 * Advances timelines, animators and audio sources in that fixed order during the animation stage,
 * and adds the system to an engine.
 */
#include "platform/engine/animation/animation_system.h"

#include "platform/engine/animation/animator.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/timeline/timeline_player.h"

namespace engine {

void AnimationSystem::runStage(FrameStage stage) {
  if (stage != FrameStage::Animation) {
    return;
  }
  const Clock& clock = Engine::current().clock();
  TimelinePlayer::stepAll(clock.deltaTime());
  Animator::stepAll(clock.deltaTime(), clock.unscaledDeltaTime());
  AudioSource::stepAll(clock.unscaledDeltaTime());
}

void installAnimationSystems(Engine& engine) {
  // Looking it up before get creates it is what detects an earlier install; adding the system
  // twice would step everything twice a frame.
  if (engine.services().find<AnimationSystem>() != nullptr) {
    return;
  }
  engine.addSystem(FrameStage::Animation, SystemOrder::AnimationPlayback,
                   engine.services().get<AnimationSystem>());
}

}  // namespace engine
