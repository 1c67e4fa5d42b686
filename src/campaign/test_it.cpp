/*
 * Reacts to a tagged player entering the trigger by switching one object on and another off;
 * either handle may be empty, and the other object is still switched.
 */
#include "campaign/test_it.h"

#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"

namespace game {

ENGINE_DESCRIBE(TestIt) {
  c.field(ENGINE_MEMBER(Mfps1)).field(ENGINE_MEMBER(NextMissionLocation));
}

void TestIt::OnTriggerEnter(engine::Component& other) {
  const engine::GameObject& entering = other.gameObject();
  // Logged before the tag test, so objects that are then ignored show up in the log too.
  engine::Log::info(entering.tag());
  if (entering.tag() != "Player") {
    return;
  }
  if (engine::GameObject* marker = NextMissionLocation.get()) {
    marker->setActive(true);
  }
  if (engine::GameObject* hidden = Mfps1.get()) {
    hidden->setActive(false);
  }
}

}  // namespace game
