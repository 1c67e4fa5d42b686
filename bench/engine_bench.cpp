// Costs of the engine's per-frame machinery against a plain virtual call, in the same run:
// Update dispatch, routine resumes and timed calls by name. The summary at the end prints each
// cost per item as a ratio to the plain call.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component_class.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::Routine;
using engine::Scene;
using engine::WaitForSeconds;

// Measures seconds per item for each mechanism and publishes them as a counter named per_item. As
// the benchmarks run, RatioReporter picks that counter out of the results and stores it by
// benchmark function name; main asks for the summary once they have all finished. The called
// bodies are empty on both sides of the comparison, so the ratios reflect the cost of getting to a
// call, not of the work in it. Renaming a benchmark or the counter means changing the lookups in
// RatioReporter as well.
constexpr int kCount = 10000;
constexpr double kFrame = 1.0 / 60.0;

// The reference: an empty virtual call, as a loop over plain objects would make it.
class Plain {
 public:
  virtual ~Plain() = default;
  virtual void tick();
};

class PlainItem final : public Plain {
 public:
  void tick() override;
  std::int64_t payload = 0;
};

// noinline alone would still let the compiler drop calls to a function without effects. The empty
// volatile asm counts as an effect, so each call stays in the loop.
[[gnu::noinline]] void Plain::tick() {
  asm volatile("");
}
[[gnu::noinline]] void PlainItem::tick() {
  asm volatile("");
}

class EmptyBehaviour : public Component {
 public:
  void Update() override;
};

[[gnu::noinline]] void EmptyBehaviour::Update() {
  asm volatile("");
}

// Overrides nothing: it only gives each routine a component to run on.
class RoutineOwner : public Component {};

class TimedOwner : public Component {
 public:
  // Ping, the operation the benchmark invokes, is registered last of three, so the name has to be
  // told apart from others.
  ENGINE_CLASS(TimedOwner) {
    c.operation(ENGINE_MEMBER(Pong)).operation(ENGINE_MEMBER(Pang)).operation(ENGINE_MEMBER(Ping));
  }
  void Ping();
  void Pong();
  void Pang();
};

[[gnu::noinline]] void TimedOwner::Ping() {
  asm volatile("");
}
[[gnu::noinline]] void TimedOwner::Pong() {
  asm volatile("");
}
[[gnu::noinline]] void TimedOwner::Pang() {
  asm volatile("");
}

void perItem(benchmark::State& state, double itemsPerIteration) {
  // The rate multiplies the items by the iterations and divides by the time; kInvert turns that
  // into seconds per item. With 10,000 items and 20 us an iteration the counter is 2e-9.
  state.counters["per_item"] =
      benchmark::Counter(itemsPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}

void BM_PlainVirtualCall(benchmark::State& state) {
  // Owns the items while the timed loop walks raw base pointers. Growing this vector moves the
  // unique_ptrs, not the objects, so pointers already taken stay valid.
  std::vector<std::unique_ptr<Plain>> owned;
  std::vector<Plain*> items;
  for (int i = 0; i < kCount; ++i) {
    owned.push_back(std::make_unique<PlainItem>());
    items.push_back(owned.back().get());
  }
  for (auto _ : state) {
    for (Plain* item : items) {
      item->tick();
    }
    benchmark::ClobberMemory();
  }
  perItem(state, kCount);
}
BENCHMARK(BM_PlainVirtualCall);

// A scene of 10,000 objects, each with one behaviour that overrides Update.
struct UpdateScene {
  UpdateScene() {
    engine::Log::setEcho(false);
    Scene& scene = engine.scenes().replaceWithEmpty("bench");
    for (int i = 0; i < kCount; ++i) {
      scene.createRoot("o").addComponent<EmptyBehaviour>();
    }
    // Runs the first frame here, so that what a new scene does only once is not timed.
    engine.frame(kFrame);
  }
  // Shares its name with the namespace. That works because a name before :: is looked up only
  // among namespaces and types, so engine::Log still resolves inside the constructor.
  Engine engine;
};

// Charges everything a frame does to the behaviours; the next benchmark runs the Update phase
// alone, so the gap between them is the rest of the frame.
void BM_UpdateDispatchWholeFrame(benchmark::State& state) {
  UpdateScene scene;
  for (auto _ : state) {
    scene.engine.frame(kFrame);
  }
  perItem(state, kCount);
}
BENCHMARK(BM_UpdateDispatchWholeFrame);

void BM_UpdateDispatchPhase(benchmark::State& state) {
  UpdateScene scene;
  for (auto _ : state) {
    scene.engine.lifecycle().runPhase(engine::Phase::Update);
  }
  perItem(state, kCount);
}
BENCHMARK(BM_UpdateDispatchPhase);

// Shared by all routines and not reset between runs, so only differences between two readings mean
// anything.
std::int64_t routineResumes = 0;

// Counts wake-ups, the one after firstWait included, but not the initial start. The loop has no
// exit, so a routine never finishes by itself.
Routine waitLoop(float firstWait) {
  co_await WaitForSeconds{firstWait};
  for (;;) {
    ++routineResumes;
    co_await WaitForSeconds{0.3f};
  }
}

// 10,000 routines waiting 0.3 s over and over, 10 simulated seconds (600 frames) an iteration.
void BM_RoutineResume(benchmark::State& state) {
  engine::Log::setEcho(false);
  Engine engine;
  Scene& scene = engine.scenes().replaceWithEmpty("bench");
  for (int i = 0; i < kCount; ++i) {
    // Routine 5,000 first waits 0.15 s. As 0.3 s is about 18 frames, roughly 550 routines fall due
    // per frame instead of all 10,000 in one.
    auto& owner = scene.createRoot("o").addComponent<RoutineOwner>();
    // Spread the first wake-ups over one period, as routines started at different times are.
    owner.StartCoroutine(waitLoop(0.3f * static_cast<float>(i) / kCount));
  }
  // Twenty frames are about 0.33 s, longer than the longest first wait, so the timed part sees
  // only the steady 0.3 s cycle.
  for (int i = 0; i < 20; ++i) {
    engine.frame(kFrame);
  }
  std::int64_t resumed = 0;
  for (auto _ : state) {
    const std::int64_t before = routineResumes;
    for (int frame = 0; frame < 600; ++frame) {
      engine.frame(kFrame);
    }
    resumed += routineResumes - before;
  }
  // perItem does not fit here: resumed is already the total over all iterations, so a plain rate
  // is used, inverted to seconds per resume. Frame time spent on anything else is included.
  state.counters["per_item"] = benchmark::Counter(
      static_cast<double>(resumed), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["resumes_per_frame"] =
      static_cast<double>(resumed) / (600.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMillisecond);

// Invoke("Ping", 0) on 10,000 components, then the frame that fires them.
void BM_TimedCallByName(benchmark::State& state) {
  engine::Log::setEcho(false);
  engine::ComponentRegistry::instance().add<TimedOwner>();
  Engine engine;
  Scene& scene = engine.scenes().replaceWithEmpty("bench");
  std::vector<TimedOwner*> owners;
  for (int i = 0; i < kCount; ++i) {
    owners.push_back(&scene.createRoot("o").addComponent<TimedOwner>());
  }
  engine.frame(kFrame);
  for (auto _ : state) {
    for (TimedOwner* owner : owners) {
      owner->Invoke("Ping", 0.0f);
    }
    engine.frame(kFrame);
  }
  // Were calls still pending, the time would not cover firing them. The error also makes
  // RatioReporter leave this result out.
  if (engine.timedCalls().size() != 0) {
    state.SkipWithError("timed calls were left pending");
  }
  perItem(state, kCount);
}
BENCHMARK(BM_TimedCallByName);

// Keeps each benchmark's cost per item, then prints the ratios to the plain call.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions, the median stands for the benchmark.
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      // Drops failed runs and aggregates other than the median, such as the mean. Single
      // repetitions are stored too, but the median arrives after them and overwrites their value.
      if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) {
        continue;
      }
      auto it = run.counters.find("per_item");
      if (it != run.counters.end()) {
        perItem_[run.run_name.function_name] = it->second.value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void summary() const {
    // Returns 0 for a benchmark that did not run, for instance because of a filter; the checks
    // below take 0 as not measured.
    auto find = [&](const char* name) {
      auto it = perItem_.find(name);
      return it != perItem_.end() ? it->second : 0.0;
    };
    const double plain = find("BM_PlainVirtualCall");
    if (plain <= 0.0) {
      std::printf("no plain virtual call measured, no ratios\n");
      return;
    }
    std::printf("\nplain virtual call: %.2f ns per item\n", plain * 1e9);
    struct Line {
      const char* benchmark;
      const char* label;
      // Zero means no goal: the ratio is printed without a verdict.
      double goal;
    };
    const Line lines[] = {
        {"BM_UpdateDispatchWholeFrame", "Update dispatch, whole frame", 3.0},
        {"BM_UpdateDispatchPhase", "Update dispatch, Update phase only", 3.0},
        {"BM_RoutineResume", "routine resume", 10.0},
        {"BM_TimedCallByName", "timed call by name (Invoke + fire)", 0.0},
    };
    for (const Line& line : lines) {
      const double cost = find(line.benchmark);
      if (cost <= 0.0) {
        continue;
      }
      const double ratio = cost / plain;
      std::printf("%-36s %8.2f ns per item  ratio: %.2f", line.label, cost * 1e9, ratio);
      if (line.goal > 0.0) {
        // The verdict uses the unrounded ratio, so 3.004 prints as 3.00 and still misses a goal of
        // 3.
        std::printf("  (goal <= %.0f: %s)", line.goal, ratio <= line.goal ? "met" : "MISSED");
      }
      std::printf("\n");
    }
  }

 private:
  std::map<std::string, double> perItem_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the flags it knows from argv, so whatever remains is a mistake and ends
  // the program before anything is measured.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  RatioReporter reporter;
  // Has to come before summary(), which reads what the reporter gathered during this call.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.summary();
  benchmark::Shutdown();
  return 0;
}
