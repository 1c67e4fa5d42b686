#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"

namespace engine::shooter {

class SoldierState;

// A trigger volume (a trigger collider on the same object) that moves a soldier on when the
// player walks into it: the soldier goes to movePosition (running when runToGoal), marked as
// leading the player, so the roster's group move order leaves it alone. A chain of these leads
// the player along a path; the last one, with releaseLead, hands the soldier back to the
// player's orders. `followed` on the soldier says the player has followed it at least this far;
// a trigger with requireFollowed acts only once that is so (the player came by the soldier's
// earlier triggers). Each trigger acts once.
class MoveOrderTrigger final : public Component {
 public:
  ENGINE_CLASS(MoveOrderTrigger);
  static constexpr const char* kPlayerTag = "Player";

  Handle<SoldierState> npcToMove;
  Handle<GameObject> movePosition;
  bool runToGoal = true;
  bool releaseLead = false;
  bool requireFollowed = false;

  void OnTriggerEnter(Component& other) override;
  // Gives the order now, as the player's entry does.
  void Order();
  bool done() const { return done_; }

 private:
  bool done_ = false;
};

}  // namespace engine::shooter
