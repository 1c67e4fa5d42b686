/*
 * Marks the player dead in the shared state, which ButtonShortcut also reads, then hides the touch
 * controls if they are set.
 */
#include "campaign/disable_touch_panels.h"

#include "platform/engine/scene_file/field_codec.h"
#include "state/game_variables.h"

namespace game {

ENGINE_DESCRIBE(DisableTouchPanels) {
  c.field(ENGINE_MEMBER(TouchPanels));
}

void DisableTouchPanels::OnEnable() {
  PlayerStats::playerIsDead = true;
  if (engine::GameObject* panels = TouchPanels.get()) {
    panels->setActive(false);
  }
}

}  // namespace game
