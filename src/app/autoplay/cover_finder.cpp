#include "app/autoplay/cover_finder.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace app::autoplay {
namespace {

bool within(const engine::GameObject& object, const engine::GameObject& root) {
  for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (&t->gameObject() == &root) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool CoverFinder::hidden(engine::Vector3 point, engine::Vector3 enemyEyes,
                         const engine::GameObject& player, const engine::GameObject& enemy) {
  const engine::Vector3 chest = point + engine::Vector3{0, kCrouchedChest, 0};
  const engine::Vector3 delta = chest - enemyEyes;
  const float length = delta.magnitude();
  if (length < 1.0f) {
    return false;
  }
  const auto hits = engine::physics::PhysicsWorld::current().raycastAll(
      enemyEyes, delta / length, length - 0.3f, engine::physics::LayerMask::everything(),
      engine::physics::TriggerQuery::Ignore);
  for (const engine::physics::RaycastHit& hit : hits) {
    if (hit.transform == nullptr) {
      continue;
    }
    const engine::GameObject& object = hit.transform->gameObject();
    // Only the still world hides: not the two bodies, nor anything that moves.
    if (!within(object, player) && !within(object, enemy) &&
        hit.collider->attachedRigidbody() == nullptr) {
      return true;
    }
  }
  return false;
}

std::optional<engine::Vector3> CoverFinder::find(engine::Vector3 from, engine::Vector3 enemyEyes,
                                                 const engine::GameObject& player,
                                                 const engine::GameObject& enemy, float radius) {
  const engine::NavSystem* system = engine::NavSystem::current();
  const engine::NavMesh* mesh = system != nullptr ? system->mesh() : nullptr;
  if (mesh == nullptr || !engine::physics::PhysicsWorld::exists()) {
    return std::nullopt;
  }
  std::optional<engine::Vector3> best;
  float bestDistance = radius * 2;
  for (int i = 0; i < kTries; ++i) {
    const float angle = random_.range(0.0f, 6.2831853f);
    const float reach = random_.range(2.0f, radius);
    const engine::Vector3 probe =
        from + engine::Vector3{std::cos(angle) * reach, 0, std::sin(angle) * reach};
    const std::optional<engine::Vector3> onMesh = mesh->samplePosition(probe, 2.0f);
    if (!onMesh) {
      continue;
    }
    const float distance = engine::Vector3::Distance(*onMesh, from);
    if (distance < bestDistance && hidden(*onMesh, enemyEyes, player, enemy)) {
      best = onMesh;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace app::autoplay
