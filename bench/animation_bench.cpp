// Per-frame costs of the animation stage as a mission drives it:
// - 64 soldiers in a walk/run blend state (three motions, each moving and turning six children);
// - a cutscene timeline with transform, animator-state, animator-parameter, material-colour and
//   activation tracks over 16 objects;
// each as time per frame and heap allocations per frame once warmed up (goal: none), counted
// through operator new.

#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/animation/animation_system.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/timeline/timeline_player.h"
#include "support/heap_counter.h"

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::Engine;
using engine::GameObject;
using engine::Scene;
using engine::TimelineAsset;
using engine::TimelinePlayer;
using nlohmann::json;

// Times whole engine frames, not isolated animation calls. Both benchmarks build a scene in code
// from JSON that is parsed before timing starts, run ten frames as warm-up, then take the heap
// count on either side of the timed loop. They share locomotion(): the first fixes Speed once for
// each soldier, the second leaves Speed to a timeline track. One iteration has to stay one frame,
// because perFrame averages over iterations.
constexpr double kFrame = 1.0 / 60.0;
constexpr int kSoldiers = 64;
constexpr int kBones = 6;

std::string bone(int i) {
  return "Bone" + std::to_string(i);
}

// Three motions (idle, walk, run), each swinging and turning every bone over its cycle.
json locomotion() {
  json motions = json::array();
  // Paired by index with lengths: motion 1 has threshold 1.5 and lasts 1 s. A Speed of 2.75 lies
  // midway between the second and third thresholds.
  const float thresholds[] = {0, 1.5f, 4};
  const float lengths[] = {2, 1, 0.6f};
  for (int m = 0; m < 3; ++m) {
    json tracks = json::array();
    for (int b = 0; b < kBones; ++b) {
      const float swing = 5.0f * static_cast<float>(m + 1);
      // The first and last keys hold the same rotation, so the looping state turns without a jump
      // at the wrap. For m = 1 the keys are -10 at 0 s, 10 at 0.5 s and -10 at 1 s.
      tracks.push_back({{"path", bone(b)},
                        {"property", "localRotation"},
                        {"keys",
                         {{{"time", 0}, {"value", {-swing, 0, 0}}, {"ease", "smoothStep"}},
                          {{"time", lengths[m] / 2}, {"value", {swing, 0, 0}}, {"ease", "cubic"}},
                          {{"time", lengths[m]}, {"value", {-swing, 0, 0}}}}}});
      tracks.push_back({{"path", bone(b)},
                        {"property", "localPosition"},
                        {"keys",
                         {{{"time", 0}, {"value", {0, 1, 0}}},
                          {{"time", lengths[m]}, {"value", {0, 1.1, 0}}}}}});
    }
    motions.push_back({{"threshold", thresholds[m]}, {"length", lengths[m]}, {"tracks", tracks}});
  }
  // The extra braces around the parameter and the state make arrays of one object. Without them
  // nlohmann would turn the name/value pairs into a bare object.
  return {{"parameters", {{{"name", "Speed"}, {"type", "float"}}}},
          {"states",
           {{{"name", "Move"},
             {"loop", true},
             {"blend", {{"parameter", "Speed"}, {"motions", motions}}}}}}};
}

void perFrame(benchmark::State& state, long long allocated) {
  // kAvgIterations divides the total by the iteration count: 600 allocations over 300 frames are
  // reported as 2.
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}

void BM_SoldiersInABlendState(benchmark::State& state) {
  engine::Log::setEcho(false);
  std::string error;
  auto controller = AnimatorController::parse("bench_locomotion", locomotion(), error);
  Engine engine;
  engine::installAnimationSystems(engine);
  Scene& scene = engine.scenes().replaceWithEmpty("bench");
  for (int s = 0; s < kSoldiers; ++s) {
    GameObject& soldier = scene.createRoot("Soldier");
    for (int b = 0; b < kBones; ++b) {
      // bone() names the children here and the track paths in locomotion(), so the two must keep
      // using it together.
      soldier.addChild(bone(b));
    }
    Animator& animator = soldier.addComponent<Animator>();
    animator.setController(controller);
    // Spread over idle, walk, run and the mixes between.
    animator.setFloat("Speed", 4.5f * static_cast<float>(s) / kSoldiers);
  }
  // Allocations made in the first frames must fall before the count is read, or they would be
  // spread over the measured frames.
  for (int i = 0; i < 10; ++i) {
    engine.frame(kFrame);
  }
  const long long before = bench::heapAllocations();
  for (auto _ : state) {
    engine.frame(kFrame);
  }
  perFrame(state, bench::heapAllocations() - before);
}
BENCHMARK(BM_SoldiersInABlendState)->Unit(benchmark::kMicrosecond);

// Adds four tracks per actor, 64 for the 16 actors, all laid out on the same 10 s.
json cutscene(int actors) {
  json tracks = json::array();
  for (int a = 0; a < actors; ++a) {
    const std::string path = "Actor" + std::to_string(a);
    tracks.push_back(
        {{"type", "transform"},
         {"object", path},
         {"keys",
          {{{"time", 0}, {"position", {0, 0, 0}}, {"rotation", {0, 0, 0}}, {"ease", "smoothStep"}},
           {{"time", 5}, {"position", {0, 0, 10}}, {"rotation", {0, 270, 0}}, {"ease", "cubic"}},
           {{"time", 10}, {"position", {5, 0, 10}}, {"rotation", {0, 90, 0}}}}}});
    // "Move" has to match the state name in locomotion(), as "Speed" below has to match its
    // parameter.
    tracks.push_back({{"type", "animatorState"},
                      {"object", path},
                      {"clips", {{{"time", 0}, {"state", "Move"}}}}});
    // Speed rises from 0 to 4 and so passes through the whole range of blend thresholds during the
    // cutscene.
    tracks.push_back(
        {{"type", "animatorParameter"},
         {"object", path},
         {"parameter", "Speed"},
         {"parameterType", "float"},
         {"keys",
          {{{"time", 0}, {"value", 0}, {"ease", "smoothStep"}}, {{"time", 10}, {"value", 4}}}}});
    // The single interval spans the full duration, so the track has no gap in which an actor would
    // be off.
    tracks.push_back({{"type", "activation"}, {"object", path}, {"intervals", {{0, 10}}}});
  }
  return {{"duration", 10}, {"tracks", tracks}};
}

void BM_CutsceneTimeline(benchmark::State& state) {
  engine::Log::setEcho(false);
  constexpr int kActors = 16;
  std::string error;
  auto controller = AnimatorController::parse("bench_cutscene_actor", locomotion(), error);
  auto asset = TimelineAsset::parse("bench_cutscene", cutscene(kActors), error);
  Engine engine;
  engine::installAnimationSystems(engine);
  Scene& scene = engine.scenes().replaceWithEmpty("bench");
  GameObject& root = scene.createRoot("Cutscene");
  // The root stays inactive until the actors, their controllers and the player's asset are in
  // place; it is switched on once, with everything set up.
  root.setActive(false);
  for (int a = 0; a < kActors; ++a) {
    GameObject& actor = root.addChild("Actor" + std::to_string(a));
    for (int b = 0; b < kBones; ++b) {
      actor.addChild(bone(b));
    }
    actor.addComponent<Animator>().setController(controller);
  }
  auto& player = root.addComponent<TimelinePlayer>();
  player.setWrapMode(engine::TimelineWrapMode::Hold);
  player.setAsset(asset);
  root.setActive(true);
  for (int i = 0; i < 10; ++i) {
    engine.frame(kFrame);
  }
  const long long before = bench::heapAllocations();
  for (auto _ : state) {
    // Jumping back from 9 to 1 keeps playback short of the end at 10 s, where a held timeline
    // would no longer move. The jump is inside the timed loop, so its time and allocations count
    // too.
    if (player.time() > 9) {
      player.setTime(1);
    }
    engine.frame(kFrame);
  }
  perFrame(state, bench::heapAllocations() - before);
}
BENCHMARK(BM_CutsceneTimeline)->Unit(benchmark::kMicrosecond);

}  // namespace
