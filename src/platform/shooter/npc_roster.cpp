/*
 * Keeps the list of soldiers and answers each one's search for a target against a flat copy of
 * their positions. add and remove mark the copy stale; findClosestTarget rebuilds it when it is
 * stale or a transform has moved, picks the nearest acceptable soldier, then weighs the player
 * against that one. Index i of the position arrays must match index i of soldiers_, and
 * refreshMirror restores this while dropping destroyed entries.
 */
#include "platform/shooter/npc_roster.h"

#include <algorithm>
#include <limits>

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "platform/shooter/soldier_state.h"

namespace engine::shooter {
namespace {

// The square of a range for comparing squared distances; below every distance when the range is
// not positive, so nothing is in it.
float squaredRange(float range) {
  return range > 0.0f ? range * range : -1.0f;
}

}  // namespace

NpcRoster* NpcRoster::find() {
  GameObject* manager = Engine::current().scenes().findActiveByName(kManagerName);
  return manager != nullptr ? manager->getComponent<NpcRoster>() : nullptr;
}

void NpcRoster::add(SoldierState& soldier) {
  if (contains(soldier)) {
    return;
  }
  soldiers_.emplace_back(&soldier);
  // A list change need not move a transform, so the move counter alone could miss it and a search
  // would read arrays that no longer match the list.
  mirrorStale_ = true;
}

void NpcRoster::remove(SoldierState& soldier) {
  for (std::size_t i = 0; i < soldiers_.size(); ++i) {
    if (soldiers_[i].get() == &soldier) {
      soldiers_.erase(soldiers_.begin() + static_cast<std::ptrdiff_t>(i));
      mirrorStale_ = true;
      return;
    }
  }
}

bool NpcRoster::contains(const SoldierState& soldier) const {
  return std::any_of(soldiers_.begin(), soldiers_.end(),
                     [&](const Handle<SoldierState>& s) { return s.get() == &soldier; });
}

SoldierState* NpcRoster::at(std::size_t index) const {
  return index < soldiers_.size() ? soldiers_[index].get() : nullptr;
}

bool NpcRoster::acceptsFaction(std::int32_t caller, std::int32_t candidate) {
  switch (caller) {
    case 1:
      return candidate == 2 || candidate == 3;
    case 2:
      return candidate == 1 || candidate == 3;
    case 3:
      // Any number but 3 passes, so faction 3 also takes soldiers of a faction that itself targets
      // nobody.
      return candidate != 3;
    default:
      return false;
  }
}

void NpcRoster::refreshMirror() {
  // Rounds up to whole blocks: 17 soldiers give 32 slots, 16 give 16 and none give 0. The search
  // reads full blocks and relies on this.
  const std::size_t padded = (soldiers_.size() + kBlock - 1) / kBlock * kBlock;
  xs_.resize(padded);
  ys_.resize(padded);
  zs_.resize(padded);
  // Soldiers destroyed since the last rebuild leave the list here.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < soldiers_.size(); ++i) {
    SoldierState* soldier = soldiers_[i].get();
    if (soldier == nullptr) {
      continue;
    }
    // kept never runs ahead of i, so moving entries down overwrites none that is still to be read.
    soldiers_[kept] = soldiers_[i];
    const Vector3 position = soldier->gameObject().transform().position();
    xs_[kept] = position.x;
    ys_[kept] = position.y;
    zs_[kept] = position.z;
    ++kept;
  }
  soldiers_.resize(kept);
  // The rest of the last block lies at infinity, closer than no range.
  constexpr float kFar = std::numeric_limits<float>::infinity();
  const auto rest = static_cast<std::ptrdiff_t>(kept);
  std::fill(xs_.begin() + rest, xs_.end(), kFar);
  std::fill(ys_.begin() + rest, ys_.end(), kFar);
  std::fill(zs_.begin() + rest, zs_.end(), kFar);
  mirroredMoves_ = Transform::changeCount();
  mirrorStale_ = false;
}

void NpcRoster::findClosestTarget(GameObject& soldierObject, SoldierState& soldier,
                                  Vector3 position, float range, std::int32_t faction) {
  if (mirrorStale_ || Transform::changeCount() != mirroredMoves_) {
    refreshMirror();
  }
  float best = squaredRange(range);
  SoldierState* closest = nullptr;
  const std::size_t count = soldiers_.size();
  for (std::size_t start = 0; start < count; start += kBlock) {
    float distances[kBlock];
    int closer = 0;
    for (std::size_t k = 0; k < kBlock; ++k) {
      const float dx = xs_[start + k] - position.x;
      const float dy = ys_[start + k] - position.y;
      const float dz = zs_[start + k] - position.z;
      distances[k] = dx * dx + dy * dy + dz * dz;
      closer += distances[k] < best ? 1 : 0;
    }
    if (closer == 0) {
      continue;
    }
    // Padding slots have no entry in soldiers_, so the last block stops at count.
    const std::size_t end = std::min(count, start + kBlock);
    for (std::size_t i = start; i < end; ++i) {
      const float distance = distances[i - start];
      // best shrinks as the block is walked, so each distance is tested again against its current
      // value.
      if (!(distance < best)) {
        continue;
      }
      // A destroyed soldier keeps its slot until the next rebuild, so the handle can be empty
      // here.
      SoldierState* other = soldiers_[i].get();
      if (other == nullptr || other == &soldier || &other->gameObject() == &soldierObject ||
          !acceptsFaction(faction, other->factionNum) || !other->isActiveAndEnabled()) {
        continue;
      }
      best = distance;
      closest = other;
    }
  }

  if (GameObject* player = soldier.playerTransform.get()) {
    float playerRange = range;
    if (!soldier.heardPlayer && soldier.playerCrouching()) {
      // With a range of 20 and a sneakRangeMod of 0.5, an unheard crouching player counts within
      // 10 and a prone one within 7.5. Having been heard lifts the crouch reduction but not the
      // prone one.
      playerRange *= soldier.sneakRangeMod;
    } else if (soldier.playerProne()) {
      playerRange *= soldier.sneakRangeMod * 0.75f;
    }
    const float distance = (player->transform().position() - position).sqrMagnitude();
    // best holds the closest soldier's squared distance, or the full range squared if there is
    // none; at equal distance the soldier wins.
    const bool inReach = distance < squaredRange(playerRange) && distance < best;
    if (soldier.huntPlayer || (faction != 1 && inReach)) {
      soldier.target = player;
      soldier.targetEyeHeight = soldier.playerAimHeight();
      // Cleared so that no soldier targeted earlier stays recorded beside the player.
      soldier.TargetAIComponent.reset();
      return;
    }
  }
  if (closest != nullptr) {
    const Transform& other = closest->transform();
    soldier.TargetAIComponent = closest;
    soldier.targetEyeHeight = closest->eyeHeight;
    soldier.target = &closest->gameObject();
    soldier.lastVisibleTargetPosition = other.position() + other.up() * closest->eyeHeight;
  }
}

void NpcRoster::groupMoveOrder(Vector3 position) {
  for (const Handle<SoldierState>& entry : soldiers_) {
    SoldierState* soldier = entry.get();
    if (soldier == nullptr || soldier->factionNum != 1 ||
        !(soldier->followPlayer || soldier->orderedMove) || soldier->leadPlayer) {
      continue;
    }
    soldier->GoToPosition(position, true);
    // With followPlayer cleared, only orderedMove can qualify this soldier for another group order
    // until it follows again.
    soldier->followPlayer = false;
    soldier->playVoiceLine(soldier->moveToFx1, soldier->moveToFx2, 0.0f);
  }
}

ENGINE_DESCRIBE(NpcRoster) {}

}  // namespace engine::shooter
