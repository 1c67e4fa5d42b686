/*
 * Finds the hostile soldiers the camera can see. look rebuilds the list from the roster, testing
 * side, distance, screen position and then a ray to the chest or head. The other queries answer
 * from that list until the next look, so look has to run first in a frame. locate stands apart: it
 * is static, reads the roster itself and casts no rays.
 */
#include "app/autoplay/perception.h"

#include "platform/engine/game_object.h"
#include "platform/engine/graphics/camera.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/ui_screen.h"
#include "platform/physics/physics_world.h"
#include "platform/shooter/npc_roster.h"
#include "platform/shooter/soldier_state.h"

namespace app::autoplay {
namespace {

constexpr float kChestHeight = 1.15f;
constexpr float kHeadHeight = 1.62f;
// The player's own side wears this faction's uniform.
constexpr int kPlayerFaction = 1;

// Colliders may sit on child objects such as limbs, so the search climbs the parents until it
// meets the root or runs out.
bool within(const engine::GameObject& object, const engine::GameObject& root) {
  for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (&t->gameObject() == &root) {
      return true;
    }
  }
  return false;
}

bool onScreen(const engine::Camera& camera, engine::Vector3 point) {
  const engine::Vector3 screen = camera.WorldToScreenPoint(point);
  // The z value is the depth in front of the camera. Without that test a point behind the camera
  // could still project inside the screen bounds.
  return screen.z > 0.3f && screen.x >= 0 && screen.y >= 0 &&
         screen.x <= static_cast<float>(engine::UiScreen::width()) &&
         screen.y <= static_cast<float>(engine::UiScreen::height());
}

}  // namespace

bool Perception::clearLine(engine::Vector3 from, engine::Vector3 to, const engine::GameObject& body,
                           const engine::GameObject& player) const {
  const engine::Vector3 delta = to - from;
  const float length = delta.magnitude();
  // Too short to give a direction; dividing by this length could divide by zero.
  if (length < 1e-3f) {
    return true;
  }
  const auto hits = engine::physics::PhysicsWorld::current().raycastAll(
      from, delta / length, length + 0.5f, engine::physics::LayerMask::everything(),
      engine::physics::TriggerQuery::Ignore);
  // The search for the nearest hit does not depend on the order of the hits. The player's own
  // colliders are passed over, because the ray starts at the camera and may cross them.
  const engine::physics::RaycastHit* nearest = nullptr;
  for (const engine::physics::RaycastHit& hit : hits) {
    if (hit.transform == nullptr || within(hit.transform->gameObject(), player)) {
      continue;
    }
    if (nearest == nullptr || hit.distance < nearest->distance) {
      nearest = &hit;
    }
  }
  // Clear when nothing was hit, when the nearest hit is the target's own body, or when it lies at
  // the target point or beyond. For a length of 20, a wall at 12 blocks the line and one at 19.96
  // does not.
  return nearest == nullptr || within(nearest->transform->gameObject(), body) ||
         nearest->distance >= length - 0.05f;
}

void Perception::look(const engine::Camera& camera, const engine::GameObject& player,
                      engine::Vector3 playerAt) {
  // Emptied before the early return, so that a scene without a roster or physics world shows
  // nobody rather than the last frame's soldiers.
  count_ = 0;
  const engine::shooter::NpcRoster* roster = engine::shooter::NpcRoster::find();
  if (roster == nullptr || !engine::physics::PhysicsWorld::exists()) {
    return;
  }
  const engine::Vector3 eye = camera.transform().position();
  // Once kMaxSeen soldiers are found the loop ends, so the list holds the first ones in roster
  // order, which need not be the nearest.
  for (std::size_t i = 0; i < roster->size() && count_ < kMaxSeen; ++i) {
    const engine::shooter::SoldierState* soldier = roster->at(i);
    if (soldier == nullptr || !soldier->enabled() || soldier->factionNum == kPlayerFaction) {
      continue;
    }
    const engine::GameObject& body = soldier->gameObject();
    if (!body.activeInHierarchy()) {
      continue;
    }
    const engine::Transform& t = body.transform();
    SeenEnemy enemy;
    enemy.body = &body;
    enemy.feet = t.position();
    // Offsets follow the body's own up direction, so a tilted soldier's chest and head tilt with
    // him.
    enemy.chest = enemy.feet + t.up() * kChestHeight;
    enemy.head = enemy.feet + t.up() * kHeadHeight;
    enemy.distance = engine::Vector3::Distance(enemy.feet, playerAt);
    if (enemy.distance > kViewDistance) {
      continue;
    }
    const bool chest = onScreen(camera, enemy.chest) && clearLine(eye, enemy.chest, body, player);
    // The head is tried only when the chest fails, which saves a second ray for soldiers in the
    // open. headOnly is therefore also set when the chest is merely off the screen.
    const bool head =
        !chest && onScreen(camera, enemy.head) && clearLine(eye, enemy.head, body, player);
    if (!chest && !head) {
      continue;
    }
    enemy.headOnly = head;
    // Both arrays are written at the same index before count_ moves on; eyes() relies on the two
    // staying in step.
    eyes_[count_] = enemy.head;
    seen_[count_++] = enemy;
  }
}

std::optional<engine::Vector3> Perception::locate(const engine::Camera& camera,
                                                  engine::Vector3 playerAt) {
  const engine::shooter::NpcRoster* roster = engine::shooter::NpcRoster::find();
  std::optional<engine::Vector3> found;
  // Starting from the view distance makes one comparison serve as both range limit and nearest
  // test.
  float nearest = kViewDistance;
  for (std::size_t i = 0; roster != nullptr && i < roster->size(); ++i) {
    const engine::shooter::SoldierState* soldier = roster->at(i);
    if (soldier == nullptr || !soldier->enabled() || soldier->factionNum == kPlayerFaction ||
        !soldier->gameObject().activeInHierarchy()) {
      continue;
    }
    const engine::Transform& t = soldier->gameObject().transform();
    const float distance = engine::Vector3::Distance(t.position(), playerAt);
    if (distance < nearest && onScreen(camera, t.position() + t.up() * kChestHeight)) {
      nearest = distance;
      // The chest decides whether he is on screen, but the position handed back is at his feet.
      found = t.position();
    }
  }
  return found;
}

// The pointer leads into seen_, so the next look overwrites what it points to.
const SeenEnemy* Perception::nearest() const {
  const SeenEnemy* best = nullptr;
  for (std::size_t i = 0; i < count_; ++i) {
    if (best == nullptr || seen_[i].distance < best->distance) {
      best = &seen_[i];
    }
  }
  return best;
}

int Perception::around(engine::Vector3 point, float radius) const {
  int n = 0;
  for (std::size_t i = 0; i < count_; ++i) {
    // The edge of the circle counts as inside: feet at 0, 4 and 6 from the point with a radius of
    // 5 give 2.
    n += engine::Vector3::Distance(seen_[i].feet, point) <= radius ? 1 : 0;
  }
  return n;
}

}  // namespace app::autoplay
