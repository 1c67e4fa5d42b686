#include "platform/engine/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/game_object.h"

namespace engine {
namespace {
Engine* runningEngine = nullptr;
}  // namespace

Engine::Engine(std::uint32_t seed) : random_(seed) {
  if (runningEngine != nullptr) {
    std::fputs("commando: a second engine was created while one is running\n", stderr);
    std::abort();
  }
  runningEngine = this;
}

Engine::~Engine() {
  scenes_.unloadAll();
  lifecycle_.flushDestroyed();
  runningEngine = nullptr;
}

Engine& Engine::current() {
  if (runningEngine == nullptr) {
    std::fputs("commando: engine used before it was created\n", stderr);
    std::abort();
  }
  return *runningEngine;
}

bool Engine::exists() {
  return runningEngine != nullptr;
}

void Engine::addSystem(FrameStage stage, FrameSystem& system) {
  systems_.push_back(StageSystem{stage, &system});
}

void Engine::removeSystem(FrameSystem& system) {
  std::erase_if(systems_, [&](const StageSystem& s) { return s.system == &system; });
}

void Engine::runSystems(FrameStage stage) {
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i].stage == stage) {
      systems_[i].system->runStage(stage);
    }
  }
}

void Engine::frame(double unscaledSeconds) {
  clock_.beginFrame(unscaledSeconds);
  routines_.setTime(clock_.time(), clock_.frameCount());
  scenes_.applyPending();
  runSystems(FrameStage::Input);
  lifecycle_.runPendingStarts();
  while (clock_.nextFixedStep()) {
    lifecycle_.runPhase(Phase::FixedUpdate);
    runSystems(FrameStage::Physics);
  }
  lifecycle_.runPhase(Phase::Update);
  timedCalls_.runDue(clock_.time(), clock_.frameCount());
  routines_.resumeDue(clock_.time(), clock_.frameCount());
  runSystems(FrameStage::Animation);
  lifecycle_.runPhase(Phase::LateUpdate);
  runSystems(FrameStage::Render);
  lifecycle_.runPhase(Phase::PostRender);
  lifecycle_.flushDestroyed();
}

void Engine::setApplicationPaused(bool paused) {
  if (paused == applicationPaused_) {
    return;
  }
  applicationPaused_ = paused;
  lifecycle_.broadcastApplicationPause(paused);
}

void Destroy(GameObject& object) {
  Engine::current().lifecycle().destroyLater(object);
}
void Destroy(Component& component) {
  Engine::current().lifecycle().destroyLater(component);
}
void DontDestroyOnLoad(GameObject& object) {
  Engine::current().scenes().dontDestroyOnLoad(object);
}

}  // namespace engine
