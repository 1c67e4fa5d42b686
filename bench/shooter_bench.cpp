// The roster's closest-target search, which every soldier runs several times a second, against
// the plainest loop that could answer the same question: the nearest of the same positions held
// in a flat array. Both run on the same soldiers in the same run.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/shooter/npc_roster.h"
#include "platform/shooter/soldier_state.h"
#include "support/bench_tools.h"

namespace engine::shooter {
namespace {

using bench::Lcg;

constexpr float kRange = 1000.0f;

// A 200 x 200 m field of soldiers of factions 1 to 3 around a faction-2 soldier at its centre,
// all listed in the roster; the player stands among them.
class Field {
 public:
  explicit Field(int soldiers) {
    Log::setEcho(false);
    engine_.scenes().replaceWithEmpty("Bench");
    engine_.frame(1.0 / 60.0);
    Scene& scene = engine_.scenes().activeScene();
    roster_ = &scene.createRoot(NpcRoster::kManagerName).addComponent<NpcRoster>();
    GameObject& player = scene.createRoot("Player");
    player.transform().setPosition({40, 0, 40});
    GameObject& caller = scene.createRoot("Caller");
    caller_ = &caller.addComponent<SoldierState>();
    caller_->factionNum = 2;
    caller_->setPlayer(&player);
    roster_->add(*caller_);
    Lcg random(11);
    for (int i = 0; i < soldiers; ++i) {
      GameObject& object = scene.createRoot("Soldier");
      const Vector3 position{random.next(-100, 100), 0, random.next(-100, 100)};
      object.transform().setPosition(position);
      auto& soldier = object.addComponent<SoldierState>();
      soldier.factionNum = 1 + i % 3;
      roster_->add(soldier);
      flat_.push_back(position);
    }
  }

  void search() {
    roster_->findClosestTarget(caller_->gameObject(), *caller_, Vector3::zero(), kRange, 2);
  }
  SoldierState& caller() { return *caller_; }
  const std::vector<Vector3>& flat() const { return flat_; }

 private:
  Engine engine_;
  NpcRoster* roster_ = nullptr;
  SoldierState* caller_ = nullptr;
  std::vector<Vector3> flat_;
};

void BM_RosterSearch(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    field.search();
    benchmark::DoNotOptimize(field.caller().target);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RosterSearch)->Arg(100)->Arg(300)->Arg(1000);

void BM_FlatNearest(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  const std::vector<Vector3>& positions = field.flat();
  for (auto _ : state) {
    const Vector3* p = positions.data();
    Vector3 from = Vector3::zero();
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(from);
    float best = kRange * kRange;
    std::size_t nearest = positions.size();
    for (std::size_t i = 0; i < positions.size(); ++i) {
      const float dx = p[i].x - from.x;
      const float dy = p[i].y - from.y;
      const float dz = p[i].z - from.z;
      const float d = dx * dx + dy * dy + dz * dz;
      if (d < best) {
        best = d;
        nearest = i;
      }
    }
    benchmark::DoNotOptimize(nearest);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FlatNearest)->Arg(100)->Arg(300)->Arg(1000);

// The same search when something moved since the last one, so the roster first takes every
// listed soldier's position again: the worst case, once per move.
void BM_RosterSearchAfterMove(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  Transform& player = field.caller().playerObj->transform();
  float x = 0;
  for (auto _ : state) {
    x = x > 50 ? 0 : x + 0.01f;
    player.setPosition({x, 0, 40});
    field.search();
    benchmark::DoNotOptimize(field.caller().target);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RosterSearchAfterMove)->Arg(100)->Arg(300)->Arg(1000);

}  // namespace
}  // namespace engine::shooter
