#pragma once

#include "platform/engine/engine.h"

namespace engine {

// Steps, once a frame in FrameStage::Animation: timeline players (scaled time), then animators
// (scaled or unscaled time, by their update mode), then audio sources (unscaled time), so that a
// timeline's activations and signals are seen by animators and sounds in the same frame.
// The components keep their own lists, joined in OnEnable and left in OnDisable.
class AnimationSystem final : public FrameSystem {
 public:
  void runStage(FrameStage stage) override;
};

// Installs the one AnimationSystem on `engine`; installing it again is harmless. The app calls
// this once after making its engine, and each test after making its own.
void installAnimationSystems(Engine& engine);

}  // namespace engine
