/*
 * Looks for a nearby spot where a crouched body is out of sight of a set of eye points. find()
 * draws random points around the start, moves each onto the nav mesh and keeps the nearest one
 * that passes its distance tests and hidden(). hidden() checks one line of sight per eye through
 * blocked(). The draws advance random_, so a result depends on the calls made before it.
 */
#include "app/autoplay/cover_finder.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/shooter/soldier_state.h"

namespace app::autoplay {
namespace {

// Climbs from the object itself through its parents, so a collider on a child of the player still
// counts as the player.
bool within(const engine::GameObject& object, const engine::GameObject& root) {
  for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (&t->gameObject() == &root) {
      return true;
    }
  }
  return false;
}

// Something solid and still between `eye` and `chest`: not the player, not a soldier, nothing
// that moves.
bool blocked(engine::Vector3 eye, engine::Vector3 chest, const engine::GameObject& player) {
  const engine::Vector3 delta = chest - eye;
  const float length = delta.magnitude();
  // This also keeps the division by length below away from zero.
  if (length < 1.0f) {
    return false;
  }
  // All hits are examined, not just the nearest, so a soldier standing in front of a wall does not
  // mask the wall. The ray ends 0.3 short of the chest: from 10 away it covers the first 9.7.
  for (const engine::physics::RaycastHit& hit : engine::physics::PhysicsWorld::current().raycastAll(
           eye, delta / length, length - 0.3f, engine::physics::LayerMask::everything(),
           engine::physics::TriggerQuery::Ignore)) {
    if (hit.transform == nullptr) {
      continue;
    }
    const engine::GameObject& object = hit.transform->gameObject();
    if (!within(object, player) && hit.collider->attachedRigidbody() == nullptr &&
        object.getComponentInParent<engine::shooter::SoldierState>() == nullptr) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool CoverFinder::hidden(engine::Vector3 point, std::span<const engine::Vector3> eyes,
                         const engine::GameObject& player) {
  const engine::Vector3 chest = point + engine::Vector3{0, kCrouchedChest, 0};
  for (const engine::Vector3 eye : eyes) {
    if (!blocked(eye, chest, player)) {
      return false;
    }
  }
  // With no eyes nothing was tested, so the point does not count as hidden.
  return !eyes.empty();
}

std::optional<engine::Vector3> CoverFinder::find(engine::Vector3 from,
                                                 std::span<const engine::Vector3> eyes,
                                                 engine::Vector3 threat,
                                                 std::optional<engine::Vector3> except,
                                                 const engine::GameObject& player, float radius) {
  const engine::NavSystem* system = engine::NavSystem::current();
  const engine::NavMesh* mesh = system != nullptr ? system->mesh() : nullptr;
  if (mesh == nullptr || !engine::physics::PhysicsWorld::exists() || eyes.empty()) {
    return std::nullopt;
  }
  std::optional<engine::Vector3> best;
  float bestDistance = radius * 2;
  const float threatDistance = engine::Vector3::Distance(from, threat);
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
    // The distance tests come first because hidden() casts a ray per eye. With the threat 12 from
    // the start, a spot must lie at least 11.5 from it.
    if (distance < bestDistance &&
        engine::Vector3::Distance(*onMesh, threat) >= threatDistance - 0.5f &&
        (!except || engine::Vector3::Distance(*onMesh, *except) > kSamePlace) &&
        hidden(*onMesh, eyes, player)) {
      best = onMesh;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace app::autoplay
