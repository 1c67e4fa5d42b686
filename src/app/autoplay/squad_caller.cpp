/*
 * Chooses which friendly soldier to walk to next and remembers those already dealt with. next
 * scans the roster for the nearest visible one not yet done and times how long he stays the
 * choice; called ends his turn, whether from the caller or because patience ran out. Bodies are
 * known by address and not owned, and reset forgets them.
 */
#include "app/autoplay/squad_caller.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/physics_world.h"
#include "platform/shooter/npc_roster.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/soldier_state.h"

namespace app::autoplay {
namespace {

constexpr float kChestHeight = 1.15f;
// The player's own side wears this faction's uniform.
constexpr int kPlayerFaction = 1;

// A null transform gives false, so in inView a hit without one counts as an obstacle.
bool within(const engine::Transform* t, const engine::GameObject& root) {
  for (; t != nullptr; t = t->parent()) {
    if (&t->gameObject() == &root) {
      return true;
    }
  }
  return false;
}

bool inView(engine::Vector3 eye, engine::Vector3 chest, const engine::GameObject& friendBody,
            const engine::GameObject& player) {
  const engine::Vector3 delta = chest - eye;
  const float length = delta.magnitude();
  if (length < 1e-3f) {
    return true;
  }
  for (const engine::physics::RaycastHit& hit : engine::physics::PhysicsWorld::current().raycastAll(
           eye, delta / length, length, engine::physics::LayerMask::everything(),
           engine::physics::TriggerQuery::Ignore)) {
    // One foreign hit short of the chest is enough to block, so the order of hits does not matter.
    // For a length of 10, a hit at 9.9 blocks and one at 9.97 is taken as the chest itself.
    if (!within(hit.transform, player) && !within(hit.transform, friendBody) &&
        hit.distance < length - 0.05f) {
      return false;
    }
  }
  return true;
}

}  // namespace

void SquadCaller::reset() {
  count_ = 0;
  current_ = nullptr;
}

bool SquadCaller::done(const engine::GameObject& body) const {
  // Only the first count_ entries are searched; reset leaves old pointers behind them.
  return std::find(called_.begin(), called_.begin() + static_cast<std::ptrdiff_t>(count_), &body) !=
         called_.begin() + static_cast<std::ptrdiff_t>(count_);
}

void SquadCaller::called(const engine::GameObject& body) {
  // A body is stored once, and a full list takes no more.
  if (!done(body) && count_ < kSquad) {
    called_[count_++] = &body;
  }
  // Clearing the choice makes the next one start with a fresh patience period.
  if (current_ == &body) {
    current_ = nullptr;
  }
}

std::optional<SeenFriend> SquadCaller::next(engine::Vector3 eye, engine::Vector3 feet,
                                            const engine::GameObject& player, float now) {
  const engine::shooter::NpcRoster* roster = engine::shooter::NpcRoster::find();
  if (roster == nullptr || count_ >= kSquad || !engine::physics::PhysicsWorld::exists()) {
    return std::nullopt;
  }
  // This comes before the scan, so that a friend given up now is already skipped by it. Chosen at
  // 10 seconds, he is dropped once the time passes 18.
  if (current_ != nullptr && now - currentSince_ > kPatience) {
    called(*current_);
  }
  std::optional<SeenFriend> best;
  float bestDistance = kNoticeDistance;
  for (std::size_t i = 0; i < roster->size(); ++i) {
    const engine::shooter::SoldierState* soldier = roster->at(i);
    if (soldier == nullptr || !soldier->enabled() || soldier->factionNum != kPlayerFaction) {
      continue;
    }
    const engine::GameObject& body = soldier->gameObject();
    const auto* vitals = body.getComponent<engine::shooter::NpcVitals>();
    // A soldier without vitals is taken to be alive.
    if (!body.activeInHierarchy() || done(body) || (vitals != nullptr && vitals->isDead())) {
      continue;
    }
    const engine::Vector3 at = body.transform().position();
    const float distance = engine::Vector3::Distance(at, feet);
    const engine::Vector3 chest = at + body.transform().up() * kChestHeight;
    // The distance test goes first, so rays are cast only for friends nearer than the best so far.
    if (distance < bestDistance && inView(eye, chest, body, player)) {
      bestDistance = distance;
      best = SeenFriend{&body, at, chest};
    }
  }
  // The timer restarts only when the choice changes. When nobody is in view the old choice and its
  // time stand, so hiding behind a wall does not renew his patience.
  if (best && best->body != current_) {
    current_ = best->body;
    currentSince_ = now;
  }
  return best;
}

}  // namespace app::autoplay
