#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"

namespace engine {
class GameObject;
}

namespace engine::shooter {

class SoldierState;

// The registry of a scene's soldiers, on the object named "NPC Manager": soldiers join it when
// they start and leave it when they die. It finds each soldier's closest target and gives the
// group move order to the player's followers.
//
// The search runs for every soldier several times a second, so the roster mirrors the listed
// soldiers' positions in flat arrays, one per axis. The mirror is rebuilt only when some transform
// has moved since it was made (one compare of the engine's move counter). A search works out the
// distances of a block of soldiers at a time, in vector registers, and looks at the block's
// soldiers one by one only when one of them is closer than the best so far; faction and the other
// per-soldier checks are made only for such a soldier.
class NpcRoster final : public Component {
 public:
  ENGINE_CLASS(NpcRoster);
  static constexpr const char* kManagerName = "NPC Manager";

  // The roster on the active object named "NPC Manager", or null.
  static NpcRoster* find();

  // Appends a soldier to the list (once; a second add is ignored).
  void add(SoldierState& soldier);
  // Takes a soldier off the list, keeping the order of the others.
  void remove(SoldierState& soldier);
  bool contains(const SoldierState& soldier) const;
  // Listed soldiers, destroyed ones included until they are dropped.
  std::size_t size() const { return soldiers_.size(); }
  // The soldier at a list index; null for a destroyed one or past the end.
  SoldierState* at(std::size_t index) const;

  // The closest target of `soldier` (whose object is `soldierObject`) from `position` within
  // `range`, for a soldier of faction `faction`:
  // - soldier candidates are the other listed soldiers closer than the range and than the best
  //   so far (a later one at the same distance does not replace an earlier), of a faction the
  //   caller's accepts: 1 takes 2 and 3, 2 takes 1 and 3, 3 takes all but 3, any other none;
  //   a disabled soldier, or one on an inactive object, is out of the fight and passed over;
  // - the player's range is the range times sneakRangeMod while the player crouches and the
  //   soldier has not heard him, else times sneakRangeMod x 0.75 while he lies prone;
  // - the player is chosen by a caller not of faction 1 when he is closer than his range and than
  //   the best soldier, and always by a hunter: target = the player, targetEyeHeight = a quarter
  //   of his body's height, TargetAIComponent empty;
  // - else the best soldier: TargetAIComponent = it, targetEyeHeight = its eyeHeight, target = it,
  //   lastVisibleTargetPosition = its position raised by its eyeHeight along its up;
  // - else nothing changes.
  // Destroyed entries are skipped.
  void findClosestTarget(GameObject& soldierObject, SoldierState& soldier, Vector3 position,
                         float range, std::int32_t faction);

  // Sends every listed faction-1 soldier that follows the player or is on an ordered move, and
  // does not lead the player, running to `position`; it stops following and says one of its
  // move lines (flat, not positional).
  void groupMoveOrder(Vector3 position);

  // Whether a soldier of faction `caller` takes one of faction `candidate` as a target.
  static bool acceptsFaction(std::int32_t caller, std::int32_t candidate);

 private:
  // Soldiers whose distances a search works out together.
  static constexpr std::size_t kBlock = 16;

  // Mirrors the listed soldiers' positions, padded to whole blocks with soldiers at infinity.
  void refreshMirror();

  std::vector<Handle<SoldierState>> soldiers_;
  // Positions of soldiers_, same order, as of mirroredMoves_; stale after the list changed.
  std::vector<float> xs_;
  std::vector<float> ys_;
  std::vector<float> zs_;
  std::uint64_t mirroredMoves_ = 0;
  bool mirrorStale_ = true;
};

}  // namespace engine::shooter
