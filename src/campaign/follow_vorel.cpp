/*
 * Pins a character by giving its navigation agent its own position as the destination each frame,
 * then turns it towards the player. The agent is looked up once in Start, and either step is
 * skipped when its object is missing.
 */
#include "campaign/follow_vorel.h"

#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/transform.h"

namespace game {

ENGINE_DESCRIBE(FollowVorel) {
  c.field(ENGINE_MEMBER(Theplayer));
}

void FollowVorel::Start() {
  nma = gameObject().getComponent<engine::NavMeshAgent>();
}

void FollowVorel::Update() {
  engine::Transform& self = transform();
  if (engine::NavMeshAgent* agent = nma.get()) {
    agent->setDestination(self.position());
  }
  if (engine::GameObject* player = Theplayer.get()) {
    self.LookAt(player->transform());
  }
}

}  // namespace game
