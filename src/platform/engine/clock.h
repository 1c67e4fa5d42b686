#pragma once

#include <cstdint>

namespace engine {

// The engine's time. Game time accumulates in double precision so long runs keep their
// resolution; frame deltas are floats as game code uses them.
class Clock {
 public:
  // Advances by one frame of `unscaledSeconds` real time.
  void beginFrame(double unscaledSeconds);
  void sceneLoaded() { levelLoadTime_ = time_; }

  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float smoothDeltaTime() const { return smoothDeltaTime_; }
  double timeSinceLevelLoad() const { return time_ - levelLoadTime_; }
  std::int64_t frameCount() const { return frameCount_; }

  float timeScale() const { return timeScale_; }
  // Negative scales are treated as 0.
  void setTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }

  float fixedDeltaTime() const { return fixedDeltaTime_; }
  // Longest frame delta that game time will take; longer frames are clamped to it.
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void setMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }

  // Frames per second the window loop aims at; -1 means as fast as the display allows.
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // Fixed steps due this frame: call until it returns false.
  bool nextFixedStep();
  bool inFixedStep() const { return inFixedStep_; }

 private:
  double time_ = 0;
  double unscaledTime_ = 0;
  double levelLoadTime_ = 0;
  double fixedAccumulator_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float smoothDeltaTime_ = 0;
  float timeScale_ = 1;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  int targetFrameRate_ = -1;
  int fixedStepsThisFrame_ = 0;
  bool inFixedStep_ = false;
  std::int64_t frameCount_ = 0;
};

}  // namespace engine
