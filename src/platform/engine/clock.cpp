#include "platform/engine/clock.h"

#include <algorithm>

namespace engine {

void Clock::beginFrame(double unscaledSeconds) {
  // A clock that steps backwards or turns NaN would poison every timer: such a frame takes no time.
  if (!(unscaledSeconds > 0.0)) {
    unscaledSeconds = 0.0;
  }
  const double clamped = std::clamp(unscaledSeconds, 0.0, static_cast<double>(maximumDeltaTime_));
  unscaledDeltaTime_ = static_cast<float>(unscaledSeconds);
  unscaledTime_ += unscaledSeconds;
  deltaTime_ = static_cast<float>(clamped * timeScale_);
  time_ += clamped * timeScale_;
  fixedAccumulator_ += clamped * timeScale_;
  fixedStepsThisFrame_ = 0;
  // The first frame seeds the average instead of pulling it up from zero.
  smoothDeltaTime_ =
      frameCount_ == 0 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * 0.2f;
  ++frameCount_;
}

bool Clock::nextFixedStep() {
  // A stalled frame may owe many steps; cap them so the game catches up instead of spiralling.
  const int maxSteps = std::max(1, static_cast<int>(maximumDeltaTime_ / fixedDeltaTime_) + 1);
  if (fixedAccumulator_ + 1e-9 >= fixedDeltaTime_ && fixedStepsThisFrame_ < maxSteps) {
    fixedAccumulator_ -= fixedDeltaTime_;
    ++fixedStepsThisFrame_;
    inFixedStep_ = true;
    return true;
  }
  if (fixedStepsThisFrame_ >= maxSteps) {
    fixedAccumulator_ = std::min(fixedAccumulator_, static_cast<double>(fixedDeltaTime_));
  }
  inFixedStep_ = false;
  return false;
}

}  // namespace engine
