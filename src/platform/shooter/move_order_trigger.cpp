/*
 * Sends a soldier to a goal once, either when the player's body enters the trigger or when Order
 * is called directly; both run the same checks.
 */
#include "platform/shooter/move_order_trigger.h"

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "platform/shooter/soldier_state.h"

namespace engine::shooter {
namespace {

bool isPlayer(const GameObject& object) {
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
    if (o->compareTag(MoveOrderTrigger::kPlayerTag)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void MoveOrderTrigger::OnTriggerEnter(Component& other) {
  if (isPlayer(other.gameObject())) {
    Order();
  }
}

void MoveOrderTrigger::Order() {
  SoldierState* soldier = npcToMove.get();
  GameObject* goal = movePosition.get();
  // A refused order leaves done_ false, so a later entry can still succeed once the soldier is
  // enabled or has been followed.
  if (done_ || soldier == nullptr || goal == nullptr || !soldier->isActiveAndEnabled() ||
      (requireFollowed && !soldier->followed)) {
    return;
  }
  done_ = true;
  // Both flags take the same value: a link in the chain sets them, the releasing one clears them.
  soldier->leadPlayer = !releaseLead;
  soldier->followed = !releaseLead;
  soldier->GoToPosition(goal->transform().position(), runToGoal);
}

ENGINE_DESCRIBE(MoveOrderTrigger) {
  c.field(ENGINE_MEMBER(npcToMove))
      .field(ENGINE_MEMBER(movePosition))
      .field(ENGINE_MEMBER(runToGoal))
      .field(ENGINE_MEMBER(releaseLead))
      .field(ENGINE_MEMBER(requireFollowed))
      .operation(ENGINE_MEMBER(Order));
}

}  // namespace engine::shooter
