/*
 * Acts only when the stored chapter 1 level is 4: it sets the avatar's crosshair flag and switches
 * the interface on. The two steps are independent, so a missing player or avatar still leaves the
 * interface shown.
 */
#include "campaign/enable_xhair_for_no_tl_scene.h"

#include "platform/engine/scene_file/field_codec.h"
#include "platform/shooter/player_avatar.h"
#include "state/game_variables.h"

namespace game {

ENGINE_DESCRIBE(EnableXHairForNoTLScene) {
  c.field(ENGINE_MEMBER(fpsPlayer)).field(ENGINE_MEMBER(UiCanvas));
}

void EnableXHairForNoTLScene::OnEnable() {
  if (GameVariables::Chapter1LevelNo != 4) {
    return;
  }
  if (engine::GameObject* player = fpsPlayer.get()) {
    if (auto* avatar = player->getComponent<engine::shooter::PlayerAvatar>()) {
      avatar->crosshairEnabled = true;
    }
  }
  if (engine::GameObject* ui = UiCanvas.get()) {
    ui->setActive(true);
  }
}

}  // namespace game
