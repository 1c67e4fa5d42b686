#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/random.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/services.h"
#include "platform/engine/timed_calls.h"

namespace engine {

// Points of the frame where engine systems (input, physics, animation, rendering) do their work.
enum class FrameStage : std::uint8_t { Input, Physics, Animation, Render };

// Where a system runs within its frame stage, lower first. Every system the engine, the kits or
// the game installs has its key here, so the order of each stage reads in one place (and in
// docs/architecture.md); two systems never share a place in a stage.
enum class SystemOrder : std::uint16_t {
  // FrameStage::Input
  InputCommit = 100,         // the devices' input becomes the frame's keys, axes and fingers
  MainThreadDispatch = 200,  // work posted from service threads
  AdService = 300,           // ad loads and shows that came due, raised as events
  // FrameStage::Physics
  PhysicsStep = 100,  // bodies, Bullet's step, trigger callbacks
  // FrameStage::Animation
  NavigationAgents = 100,   // path planning and crowd movement
  AnimationPlayback = 200,  // timelines, then animators, then audio play positions
};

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
  // The running engine's services; null when no engine runs.
  static Services* currentServices();

  // One frame, in the documented order (docs/architecture.md).
  void frame(double unscaledSeconds);

  Clock& clock() { return clock_; }
  Random& random() { return random_; }
  Lifecycle& lifecycle() { return lifecycle_; }
  RoutineScheduler& routines() { return routines_; }
  TimedCalls& timedCalls() { return timedCalls_; }
  SceneManager& scenes() { return scenes_; }
  // What the systems built on the engine keep for it (physics world, input state, caches...).
  Services& services() { return services_; }

  // Runs `system` at `stage`, in the place `order` gives it there; a place taken twice stops the
  // program, since the order between the two would be left to chance.
  void addSystem(FrameStage stage, SystemOrder order, FrameSystem& system);
  void removeSystem(FrameSystem& system);

  // The application went to the background or came back (OnApplicationPause).
  void setApplicationPaused(bool paused);
  bool applicationPaused() const { return applicationPaused_; }

  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  void runSystems(FrameStage stage);

  // First, so that it goes last: components and systems may use services on their way out.
  Services services_;
  Clock clock_;
  Random random_;
  Lifecycle lifecycle_;
  RoutineScheduler routines_;
  TimedCalls timedCalls_;
  SceneManager scenes_;
  struct StageSystem {
    FrameStage stage;
    SystemOrder order;
    FrameSystem* system;
  };
  // Sorted by stage, then order.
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

// The running engine's borrowed service of type T; null when no engine runs or none was provided.
template <class T>
T* currentService() {
  Services* services = Engine::currentServices();
  return services != nullptr ? services->find<T>() : nullptr;
}

// Lends `service` to the running engine until it is withdrawn or the engine goes. Lending one
// with no engine running is a programming error; clearing then has nothing to clear.
void failWithoutEngine(const char* what);
template <class T>
void setCurrentService(T* service) {
  Services* services = Engine::currentServices();
  if (services != nullptr) {
    services->provide(service);
  } else if (service != nullptr) {
    failWithoutEngine("a service was set");
  }
}

// The running engine's owned service of type T, made on first use.
template <class T>
T& engineService() {
  Services* services = Engine::currentServices();
  if (services == nullptr) {
    failWithoutEngine("a service was used");
  }
  return services->get<T>();
}

// Destroys an object or a component at the end of the frame.
void Destroy(GameObject& object);
void Destroy(Component& component);
void DontDestroyOnLoad(GameObject& object);

}  // namespace engine
