/*
 * Only lowers a flag on the player, which PlayerHud reads in its LateUpdate to hide the crosshair;
 * a missing avatar object or player component changes nothing.
 */
#include "camera/disable_cursor.h"

#include "platform/engine/game_object.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/shooter/player_avatar.h"

namespace game {

void disableCursor::OnEnable() {
  const engine::GameObject* avatar = avatarObj.get();
  if (auto* player =
          avatar != nullptr ? avatar->getComponent<engine::shooter::PlayerAvatar>() : nullptr) {
    player->crosshairEnabled = false;
  }
}

ENGINE_DESCRIBE(disableCursor) {
  c.field(ENGINE_MEMBER(avatarObj));
}

}  // namespace game
