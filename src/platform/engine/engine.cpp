/*
 * Drives the frame loop and keeps the one pointer through which static accessors and free
 * functions reach the engine. The constructor sets that pointer and the destructor clears it.
 * Systems sit in a single vector sorted by stage, then order, and frame() walks it once for each
 * stage it reaches, between the lifecycle phases.
 */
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
  // The pointer is cleared last, so code that runs during the unload and the flush can still call
  // Engine::current().
  scenes_.unloadAll();
  lifecycle_.flushDestroyed();
  runningEngine = nullptr;
}

void failWithoutEngine(const char* what) {
  std::fprintf(stderr, "commando: %s before the engine was created\n", what);
  std::abort();
}

Engine& Engine::current() {
  if (runningEngine == nullptr) {
    failWithoutEngine("engine used");
  }
  return *runningEngine;
}

bool Engine::exists() {
  return runningEngine != nullptr;
}

Services* Engine::currentServices() {
  // Gives null instead of aborting, so callers decide for themselves what a missing engine means.
  return runningEngine != nullptr ? &runningEngine->services_ : nullptr;
}

void Engine::addSystem(FrameStage stage, SystemOrder order, FrameSystem& system) {
  const auto before = [](const StageSystem& a, const StageSystem& b) {
    // Stage is compared first because order numbers repeat between stages: InputCommit and
    // PhysicsStep are both 100.
    return a.stage != b.stage ? a.stage < b.stage : a.order < b.order;
  };
  const StageSystem entry{stage, order, &system};
  // Finds the first entry not before the new one, so a taken place can only be here. With Input
  // 100 and 300 present, Input 200 goes in at index 1.
  const auto at = std::lower_bound(systems_.begin(), systems_.end(), entry, before);
  if (at != systems_.end() && at->stage == stage && at->order == order) {
    std::fprintf(stderr, "commando: two frame systems were given place %d of stage %d\n",
                 static_cast<int>(order), static_cast<int>(stage));
    std::abort();
  }
  systems_.insert(at, entry);
}

void Engine::removeSystem(FrameSystem& system) {
  std::erase_if(systems_, [&](const StageSystem& s) { return s.system == &system; });
}

void Engine::runSystems(FrameStage stage) {
  // Indexes and rereads the size, since a system that adds or removes systems in runStage would
  // invalidate an iterator.
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i].stage == stage) {
      systems_[i].system->runStage(stage);
    }
  }
}

void Engine::frame(double unscaledSeconds) {
  // The clock moves first because the steps below read its time and frame count.
  clock_.beginFrame(unscaledSeconds);
  routines_.setTime(clock_.time(), clock_.frameCount());
  scenes_.applyPending();
  runSystems(FrameStage::Input);
  lifecycle_.runPendingStarts();
  // May run several times in a frame or not at all; FixedUpdate comes before Physics, so each step
  // sees what it changed.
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
  // Comes last, so objects queued for destruction last through this frame's rendering.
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
