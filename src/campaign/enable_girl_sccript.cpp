/*
 * Swaps a character's idle object for its timeline object when something tagged "Player" enters.
 * The once flag is set before the swap, so later entries do nothing, and an empty handle skips
 * only its own half.
 */
#include "campaign/enable_girl_sccript.h"

#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"

namespace game {

ENGINE_DESCRIBE(EnableGirlSccript) {
  c.field(ENGINE_MEMBER(GirlTimeLine)).field(ENGINE_MEMBER(Girlidle));
}

void EnableGirlSccript::OnTriggerEnter(engine::Component& other) {
  const engine::GameObject& entering = other.gameObject();
  engine::Log::info(entering.tag());
  if (entering.tag() != "Player" || once) {
    return;
  }
  once = true;
  if (engine::GameObject* timeline = GirlTimeLine.get()) {
    timeline->setActive(true);
  }
  if (engine::GameObject* idle = Girlidle.get()) {
    idle->setActive(false);
  }
}

}  // namespace game
