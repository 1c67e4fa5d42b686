#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/shooter/soldier_state.h"
#include "support/game_scene_fixture.h"

namespace app {
namespace {

using engine::Vector3;
using engine::physics::PhysicsWorld;

// One hit of a fan, as a shot or a camera sees it: what was hit and where.
struct FanHit {
  std::string path;
  float distance;
  bool operator==(const FanHit&) const = default;
  bool operator<(const FanHit& other) const {
    return std::tie(distance, path) < std::tie(other.distance, other.path);
  }
};

std::ostream& operator<<(std::ostream& out, const FanHit& hit) {
  return out << hit.path << " at " << hit.distance;
}

// Soldiers and the player move from their first frame on; the place itself stands still.
bool moves(const engine::physics::Collider& collider) {
  if (collider.attachedRigidbody() != nullptr) {
    return true;
  }
  for (const engine::Transform* t = &collider.transform(); t != nullptr; t = t->parent()) {
    if (t->gameObject().getComponent<engine::shooter::SoldierState>() != nullptr ||
        t->gameObject().compareTag("Player")) {
      return true;
    }
  }
  return false;
}

using Fan = std::vector<std::vector<FanHit>>;

// Rays across the whole place: level rays from its middle at a soldier's chest and at a roof's
// height, level rays from edge to edge, and rays down onto a grid, each with every hit.
Fan castFan() {
  PhysicsWorld& world = PhysicsWorld::current();
  Fan fan;
  auto cast = [&](Vector3 origin, Vector3 direction, float length) {
    std::vector<FanHit>& hits = fan.emplace_back();
    for (const auto& hit :
         world.raycastAll(origin, direction, length, engine::physics::LayerMask::everything(),
                          engine::physics::TriggerQuery::Hit)) {
      if (!moves(*hit.collider)) {
        hits.push_back({hit.transform->gameObject().path(), hit.distance});
      }
    }
  };
  for (int i = 0; i < 48; ++i) {
    const float angle = static_cast<float>(i) * 2 * 3.14159265f / 48;
    const Vector3 direction{std::cos(angle), 0, std::sin(angle)};
    cast({0, 1.2f, 0}, direction, 200);
    cast({0, 6, 0}, direction + Vector3{0, -0.05f, 0}, 200);
  }
  for (int across = -140; across <= 140; across += 10) {
    const auto at = static_cast<float>(across);
    cast({-160, 1.2f, at}, {1, 0, 0}, 320);
    cast({at, 1.2f, -160}, {0, 0, 1}, 320);
  }
  for (int x = -140; x <= 140; x += 20) {
    for (int z = -140; z <= 140; z += 20) {
      cast({static_cast<float>(x), 60, static_cast<float>(z)}, {0.1f, -1, 0.05f}, 120);
    }
  }
  return fan;
}

class MissionRaysTest : public support::GameSceneFixture {
 protected:
  Fan loadAndCast(int index) {
    host_->scenes().loadScene(index);
    host_->frame();
    EXPECT_EQ(host_->scenes().activeBuildIndex(), index);
    // The order of a ray's hits follows Bullet's broadphase, which keeps the history of earlier
    // scenes; what is hit, and where, does not.
    Fan fan = castFan();
    for (auto& ray : fan) {
      std::sort(ray.begin(), ray.end());
    }
    return fan;
  }
};

// The physics world is filled afresh on every load, whatever the last scene left behind: the
// same place gives the same hits loaded once, again at once, or after another place.
TEST_F(MissionRaysTest, APlaceGivesTheSameHitsOnEveryLoad) {
  startHost();
  const Fan first = loadAndCast(6);
  std::size_t hits = 0;
  for (const auto& ray : first) {
    hits += ray.size();
  }
  ASSERT_GT(hits, 600u) << "the fan should cross much of the place";
  EXPECT_EQ(loadAndCast(6), first) << "loaded again at once";
  loadAndCast(4);
  EXPECT_EQ(loadAndCast(6), first) << "loaded again after another place";
}

}  // namespace
}  // namespace app
