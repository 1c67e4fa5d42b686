// Ray casts against a mission-sized scene of static boxes (2,000 boxes, yawed at random, on a
// 200 x 200 m ground, rays at eye height 60 m long):
// - the all-hits cast against a brute-force ray-versus-box (slab) loop over the same boxes
//   (goal: at least 20 times faster);
// - the all-hits cast against the closest-hit cast (goal: at most 1.3 times the cost);
// - the all-hits cast per ray at 1,000 boxes against 100, at the same density and with rays
//   that stay among the boxes, so that both meet as many (goal: at most 2 times);
// - heap allocations per ray after warm-up (goal: none), counted through operator new and
//   Bullet's allocator hooks.

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "support/heap_counter.h"

namespace {

// Goes to malloc directly, not through operator new, which is counted as well, so a block that
// Bullet asks for is counted once.
void* countedAlloc(std::size_t size) {
  bench::countHeapAllocation();
  return std::malloc(size);
}
// Must stay the counterpart of countedAlloc: its blocks come from malloc, so free has to release
// them. Releases are not counted.
void countedFree(void* block) {
  std::free(block);
}

}  // namespace

namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::physics::PhysicsWorld;
using engine::physics::RaycastHit;

constexpr int kMissionBoxes = 2000;
constexpr float kMissionSide = 200.0f;
constexpr float kRayLength = 60.0f;
// Short enough for the smallest central layout. 100 boxes cover a square of about 44.7 m, 22.4 m
// from the middle to each edge, while a ray starting at a corner of the 3 m spread ends at most
// 4.2 + 15 = 19.2 m out.
constexpr float kCentralRayLength = 15.0f;
// Both the number of rays in each layout and the modulus the timed loops wrap with, so the two
// cannot drift apart and index past the end.
constexpr std::size_t kRays = 1024;

// Holds half extents because the slab test works from the centre; the collider is given twice
// this.
struct Box {
  Vector3 center;
  Vector3 half;
  Quaternion rotation;
};

// The direction has to be of unit length for the slab test's ray parameter to be a distance in
// metres.
struct Ray {
  Vector3 origin;
  Vector3 direction;
};

struct Layout {
  std::vector<Box> boxes;
  std::vector<Ray> rays;
  float length = 0;
};

// Keeps the top 24 bits of the draw, which a float holds exactly, and divides by 2^24 for a
// fraction from 0 to just under 1. A draw of 2^31 becomes 8388608, or 0.5, so the range 1 to 4
// gives 2.5. The standard fixes the output of mt19937 but not that of its distributions, so this
// arithmetic keeps layouts the same across standard libraries.
float uniform(std::mt19937& random, float low, float high) {
  return low + (high - low) * static_cast<float>(random() >> 8) / 16777216.0f;
}

// `count` boxes at the density of the mission scene (the ground grows with the count), and rays
// at eye height: from anywhere on the ground and 60 m long, or, with `central`, from within 3 m
// of the middle and 15 m long, so that every ray stays among boxes whatever their number.
Layout makeLayout(int count, bool central = false) {
  // The fixed seed makes each call with the same arguments return the same boxes and rays, which
  // lets separate benchmarks of 2,000 boxes be compared.
  std::mt19937 random(12345u);
  // Area grows in step with the count, keeping 0.05 boxes per square metre: 2,000 boxes get a side
  // of 200 m, 1,000 about 141.4 m and 100 about 44.7 m.
  const float side = kMissionSide * std::sqrt(static_cast<float>(count) / kMissionBoxes);
  Layout layout;
  for (int i = 0; i < count; ++i) {
    // Braces evaluate their elements from left to right, so the order of the draws is defined.
    // Parentheses would leave it to the compiler and could change the layout.
    const Vector3 size{uniform(random, 0.5f, 4), uniform(random, 1, 4), uniform(random, 0.5f, 4)};
    layout.boxes.push_back(Box{
        {uniform(random, -side / 2, side / 2), size.y / 2, uniform(random, -side / 2, side / 2)},
        size * 0.5f,
        Quaternion::Euler(0, uniform(random, 0, 360), 0)});
  }
  const float spread = central ? 3.0f : side / 2;
  layout.length = central ? kCentralRayLength : kRayLength;
  for (std::size_t i = 0; i < kRays; ++i) {
    const float yaw = uniform(random, 0, 360);
    const float pitch = uniform(random, -5, 5);
    layout.rays.push_back(
        Ray{{uniform(random, -spread, spread), 1.6f, uniform(random, -spread, spread)},
            Quaternion::Euler(pitch, yaw, 0) * Vector3::forward()});
  }
  return layout;
}

// An engine and physics world holding the layout's boxes as static colliders.
struct PhysicsScene {
  // Copies what it needs into the colliders and keeps no reference to the layout, so a temporary
  // layout will do.
  explicit PhysicsScene(const Layout& layout) : world(engine) {
    engine::Scene& scene = engine.scenes().replaceWithEmpty("Bench");
    for (std::size_t i = 0; i < layout.boxes.size(); ++i) {
      const Box& box = layout.boxes[i];
      engine::GameObject& object = scene.createRoot("Box" + std::to_string(i));
      object.transform().setPositionAndRotation(box.center, box.rotation);
      object.addComponent<engine::physics::BoxCollider>().setSize(box.half * 2.0f);
    }
    // Brings the new boxes' placement into the world here, so that the first query does not pay
    // for it.
    world.syncTransforms();
  }

  // Declared before the world, which is constructed from it: members are built in this order and
  // destroyed in reverse, so the engine outlives the world.
  engine::Engine engine;
  PhysicsWorld world;
};

// The library multiplies the 1 by the iterations, divides by the elapsed time and inverts the
// result, leaving seconds per iteration. A million iterations in 2 s give 500,000 per second,
// inverted to 2e-6 s, which the summary prints as 2 us. It holds only if an iteration does a
// single ray or check.
void perRay(benchmark::State& state) {
  state.counters["per_ray"] = benchmark::Counter(
      1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void allHits(benchmark::State& state, const Layout& layout) {
  PhysicsScene scene(layout);
  std::vector<RaycastHit> hits;
  std::size_t total = 0;
  // Warm-up: casting every ray once lets the reused hit buffer grow before allocations are
  // counted. The same pass yields the average hits per ray, so the timed loop needs no tally.
  for (const Ray& ray : layout.rays) {
    total += scene.world.raycastAll(ray.origin, ray.direction, layout.length,
                                    engine::physics::LayerMask::everything(), hits);
  }
  // Read after the warm-up, so that building the scene and growing the buffers stay out of the
  // difference taken below.
  const std::uint64_t before = bench::heapAllocations();
  std::size_t next = 0;
  for (auto _ : state) {
    const Ray& ray = layout.rays[next++ % kRays];
    benchmark::DoNotOptimize(scene.world.raycastAll(
        ray.origin, ray.direction, layout.length, engine::physics::LayerMask::everything(), hits));
  }
  state.counters["allocs_per_ray"] = static_cast<double>(bench::heapAllocations() - before) /
                                     static_cast<double>(state.iterations());
  state.counters["hits_per_ray"] = static_cast<double>(total) / static_cast<double>(kRays);
  perRay(state);
}

void BM_RaycastAll_2000(benchmark::State& state) {
  allHits(state, makeLayout(kMissionBoxes));
}
BENCHMARK(BM_RaycastAll_2000);

void BM_RaycastAllCentral_1000(benchmark::State& state) {
  allHits(state, makeLayout(1000, true));
}
BENCHMARK(BM_RaycastAllCentral_1000);

void BM_RaycastAllCentral_100(benchmark::State& state) {
  allHits(state, makeLayout(100, true));
}
BENCHMARK(BM_RaycastAllCentral_100);

// The check every query makes for transforms moved since the last one, alone, with none moved.
void syncOnly(benchmark::State& state, int boxes) {
  // Uses the same box layouts as the central ray casts, so that the summary can subtract this cost
  // from theirs at equal counts.
  PhysicsScene scene(makeLayout(boxes, true));
  for (auto _ : state) {
    scene.world.syncTransforms();
  }
  perRay(state);
}

void BM_TransformCheck_1000(benchmark::State& state) {
  syncOnly(state, 1000);
}
BENCHMARK(BM_TransformCheck_1000);

void BM_TransformCheck_100(benchmark::State& state) {
  syncOnly(state, 100);
}
BENCHMARK(BM_TransformCheck_100);

void BM_RaycastClosest_2000(benchmark::State& state) {
  const Layout layout = makeLayout(kMissionBoxes);
  PhysicsScene scene(layout);
  // Warm-up over the same rays as the timed loop, so that first-use allocations fall before the
  // count is read.
  for (const Ray& ray : layout.rays) {
    scene.world.raycast(ray.origin, ray.direction, layout.length);
  }
  const std::uint64_t before = bench::heapAllocations();
  std::size_t next = 0;
  for (auto _ : state) {
    const Ray& ray = layout.rays[next++ % kRays];
    benchmark::DoNotOptimize(scene.world.raycast(ray.origin, ray.direction, layout.length));
  }
  state.counters["allocs_per_ray"] = static_cast<double>(bench::heapAllocations() - before) /
                                     static_cast<double>(state.iterations());
  perRay(state);
}
BENCHMARK(BM_RaycastClosest_2000);

// Point and normal are in world space; box is the index into the layout's boxes.
struct SlabHit {
  std::size_t box;
  float distance;
  Vector3 point;
  Vector3 normal;
};

// Every box the ray crosses, by the slab test in each box's own frame.
void bruteForce(const std::vector<Box>& boxes, const Ray& ray, std::vector<SlabHit>& hits) {
  hits.clear();
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Box& box = boxes[i];
    const Quaternion inverse = Quaternion::Inverse(box.rotation);
    // Turning the ray into the box's frame makes the faces axis-aligned. Rotation keeps lengths,
    // so a distance found here also holds along the world ray.
    const Vector3 origin = inverse * (ray.origin - box.center);
    const Vector3 direction = inverse * ray.direction;
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float h[3] = {box.half.x, box.half.y, box.half.z};
    float near = 0.0f;
    float far = kRayLength;
    int axis = -1;
    float sign = 0;
    bool inside = true;
    for (int a = 0; a < 3 && inside; ++a) {
      // A ray parallel to this pair of faces would divide by almost zero. It never crosses them,
      // so it stays a candidate only if it starts between them.
      if (std::fabs(d[a]) < 1e-8f) {
        inside = std::fabs(o[a]) <= h[a];
        continue;
      }
      const float t1 = (-h[a] - o[a]) / d[a];
      const float t2 = (h[a] - o[a]) / d[a];
      const float enter = std::fmin(t1, t2);
      // The last slab entered decides the face that is hit. With half extent 1, origin -5 and
      // direction 1, the crossings are at 4 and 6, so near becomes 4 and the normal's sign is -1,
      // against the ray.
      if (enter > near) {
        near = enter;
        axis = a;
        sign = d[a] > 0 ? -1.0f : 1.0f;
      }
      far = std::fmin(far, std::fmax(t1, t2));
      inside = near <= far;
    }
    // The axis is still -1 when no face was entered ahead of the origin, as when the ray starts
    // inside the box; such a box is not reported.
    if (inside && axis >= 0) {
      Vector3 local{};
      (axis == 0 ? local.x : axis == 1 ? local.y : local.z) = sign;
      hits.push_back(SlabHit{i, near, ray.origin + ray.direction * near, box.rotation * local});
    }
  }
}

void BM_BruteForceSlab_2000(benchmark::State& state) {
  const Layout layout = makeLayout(kMissionBoxes);
  std::vector<SlabHit> hits;
  // Room set aside beforehand keeps vector growth out of the timing for up to 64 hits; clearing
  // the vector between rays keeps its capacity.
  hits.reserve(64);
  std::size_t next = 0;
  for (auto _ : state) {
    bruteForce(layout.boxes, layout.rays[next++ % kRays], hits);
    benchmark::DoNotOptimize(hits.data());
  }
  perRay(state);
}
BENCHMARK(BM_BruteForceSlab_2000);

// Both ways find the same boxes: a check that the comparison is fair.
void BM_SameHitsBothWays(benchmark::State& state) {
  const Layout layout = makeLayout(kMissionBoxes);
  PhysicsScene scene(layout);
  std::vector<RaycastHit> hits;
  std::vector<SlabHit> slabs;
  std::size_t matched = 0;
  std::size_t total = 0;
  for (auto _ : state) {
    matched = 0;
    total = 0;
    for (const Ray& ray : layout.rays) {
      scene.world.raycastAll(ray.origin, ray.direction, kRayLength,
                             engine::physics::LayerMask::everything(), hits);
      bruteForce(layout.boxes, ray, slabs);
      total += slabs.size();
      // Compares the number of hits and weights each ray by its slab hits: 5 against 5 adds 5 to
      // both sums, while 5 against 4 slab hits adds 4 to the total alone.
      matched += hits.size() == slabs.size() ? slabs.size() : 0;
    }
  }
  state.counters["rays_agreeing"] = static_cast<double>(matched) / static_cast<double>(total);
}
BENCHMARK(BM_SameHitsBothWays)->Iterations(1);

// Prints the usual console output while keeping the counters that the summary needs to relate one
// benchmark to another.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Aggregates such as means over repetitions are left out, as are failed runs. With
      // repetitions, the last one's value stays.
      if (run.run_type != Run::RT_Iteration || run.error_occurred) {
        continue;
      }
      for (const char* counter : {"per_ray", "allocs_per_ray", "rays_agreeing"}) {
        auto it = run.counters.find(counter);
        if (it != run.counters.end()) {
          // Uses the function name alone because the full name gains a suffix for settings such as
          // a fixed iteration count, and the lookups in the summary would then miss. The per_ray
          // value arrives already worked out, in seconds.
          values_[run.run_name.function_name + "." + counter] = it->second.value;
        }
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Call after the benchmarks have run. A benchmark left out by a filter reads as 0 here, and
  // ratios that depend on it are not printed.
  void summary() const {
    const double all2000 = find("BM_RaycastAll_2000.per_ray");
    const double closest = find("BM_RaycastClosest_2000.per_ray");
    const double brute = find("BM_BruteForceSlab_2000.per_ray");
    const double all1000 = find("BM_RaycastAllCentral_1000.per_ray");
    const double all100 = find("BM_RaycastAllCentral_100.per_ray");
    const double check1000 = find("BM_TransformCheck_1000.per_ray");
    const double check100 = find("BM_TransformCheck_100.per_ray");
    std::printf(
        "\nper ray, 2,000 boxes: all hits %.2f us, closest hit %.2f us, brute-force slab "
        "loop %.2f us\n",
        all2000 * 1e6, closest * 1e6, brute * 1e6);
    std::printf(
        "per ray among the boxes: all hits %.2f us at 1,000 boxes, %.2f us at 100; of "
        "which the moved-transform check %.2f us and %.2f us\n",
        all1000 * 1e6, all100 * 1e6, check1000 * 1e6, check100 * 1e6);
    report("brute force / all hits (2,000 boxes)", brute, all2000, 20.0, true);
    report("all hits / closest hit (2,000 boxes)", all2000, closest, 1.3, false);
    report("all hits 1,000 boxes / 100 boxes", all1000, all100, 2.0, false);
    // Takes the check's cost from both casts before dividing. With casts of 5 us and 2.5 us and
    // checks of 2 us and 0.5 us, the ratio goes from 2.0 to 3 / 2 = 1.5.
    if (check1000 > 0.0 && check100 > 0.0) {
      std::printf("%-40s %8.2f\n", "  the same without the transform check",
                  (all1000 - check1000) / (all100 - check100));
    }
    const double allocs = std::max(find("BM_RaycastAll_2000.allocs_per_ray"),
                                   find("BM_RaycastClosest_2000.allocs_per_ray"));
    std::printf("%-40s %8.3f  (goal 0: %s)\n", "heap allocations per ray after warm-up", allocs,
                allocs == 0.0 ? "met" : "MISSED");
    // Looked up directly, not through find, so that a check that did not run is told apart from a
    // real 0%.
    const auto agreeing = values_.find("BM_SameHitsBothWays.rays_agreeing");
    if (agreeing != values_.end()) {
      std::printf("%-40s %7.1f%%\n", "rays with the same hits both ways", agreeing->second * 100);
    }
  }

 private:
  double find(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() ? it->second : 0.0;
  }

  // A cost of 40 us over one of 1.6 us gives 25, which meets a goal of at least 20; with atLeast
  // false the ratio must not exceed the goal.
  static void report(const char* label, double numerator, double denominator, double goal,
                     bool atLeast) {
    if (numerator <= 0.0 || denominator <= 0.0) {
      return;
    }
    const double ratio = numerator / denominator;
    const bool met = atLeast ? ratio >= goal : ratio <= goal;
    std::printf("%-40s %8.2f  (goal %s %.1f: %s)\n", label, ratio, atLeast ? ">=" : "<=", goal,
                met ? "met" : "MISSED");
  }

  std::map<std::string, double> values_;
};

}  // namespace

int main(int argc, char** argv) {
  // Installed before any physics world exists, so that Bullet's blocks are counted from the start
  // and each is released by the function that matches its allocation.
  btAlignedAllocSetCustom(countedAlloc, countedFree);
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the flags it knows, so whatever is left is a mistyped option, and the
  // run stops before spending time on it.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.summary();
  benchmark::Shutdown();
  return 0;
}
