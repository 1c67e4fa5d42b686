#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/random.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/timed_calls.h"

namespace engine {

// Points of the frame where engine systems (input, physics, animation, rendering) do their work.
enum class FrameStage : std::uint8_t { Input, Physics, Animation, Render };

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  // Physics runs once per fixed step; the other stages once per frame.
  virtual void runStage(FrameStage stage) = 0;
};

// The running engine: time, lifecycle, routines, timed calls, scenes and the one frame loop.
// Exactly one exists at a time; game code reaches it through Engine::current().
class Engine {
 public:
  explicit Engine(std::uint32_t seed = 5489u);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool exists();

  // One frame, in the documented order (docs/architecture.md).
  void frame(double unscaledSeconds);

  Clock& clock() { return clock_; }
  Random& random() { return random_; }
  Lifecycle& lifecycle() { return lifecycle_; }
  RoutineScheduler& routines() { return routines_; }
  TimedCalls& timedCalls() { return timedCalls_; }
  SceneManager& scenes() { return scenes_; }

  void addSystem(FrameStage stage, FrameSystem& system);
  void removeSystem(FrameSystem& system);

  // The application went to the background or came back (OnApplicationPause).
  void setApplicationPaused(bool paused);
  bool applicationPaused() const { return applicationPaused_; }

  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  void runSystems(FrameStage stage);

  Clock clock_;
  Random random_;
  Lifecycle lifecycle_;
  RoutineScheduler routines_;
  TimedCalls timedCalls_;
  SceneManager scenes_;
  struct StageSystem {
    FrameStage stage;
    FrameSystem* system;
  };
  std::vector<StageSystem> systems_;
  bool applicationPaused_ = false;
  bool quitRequested_ = false;
};

// Static access to the running engine's time, as game code reads it.
struct Time {
  static float deltaTime() { return Engine::current().clock().deltaTime(); }
  static float unscaledDeltaTime() { return Engine::current().clock().unscaledDeltaTime(); }
  static float smoothDeltaTime() { return Engine::current().clock().smoothDeltaTime(); }
  static float time() { return static_cast<float>(Engine::current().clock().time()); }
  static double timeAsDouble() { return Engine::current().clock().time(); }
  static float unscaledTime() {
    return static_cast<float>(Engine::current().clock().unscaledTime());
  }
  static float timeSinceLevelLoad() {
    return static_cast<float>(Engine::current().clock().timeSinceLevelLoad());
  }
  static std::int64_t frameCount() { return Engine::current().clock().frameCount(); }
  static float timeScale() { return Engine::current().clock().timeScale(); }
  static void setTimeScale(float scale) { Engine::current().clock().setTimeScale(scale); }
  static float fixedDeltaTime() { return Engine::current().clock().fixedDeltaTime(); }
};

// Destroys an object or a component at the end of the frame.
void Destroy(GameObject& object);
void Destroy(Component& component);
void DontDestroyOnLoad(GameObject& object);

}  // namespace engine
