#include "campaign/mob_ui_handler.h"

#include "platform/engine/animation/animation_fields.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "platform/shooter/player_avatar.h"

namespace game {

void MobUiHandler::Start() {
  engine::GameObject* player = playerObj.get();
  AvatarComponent =
      player != nullptr ? player->getComponent<engine::shooter::PlayerAvatar>() : nullptr;
  if (!AvatarComponent) {
    engine::Log::warning("MobUiHandler on " + gameObject().path() +
                         ": playerObj has no PlayerAvatar; the pause button still pauses");
  }
}

void MobUiHandler::PauseBtn() {
  engine::shooter::PlayerAvatar* avatar = AvatarComponent.get();
  if (engine::Time::timeScale() > 0) {
    const float scale = engine::Time::timeScale();
    if (avatar != nullptr) {
      avatar->paused = true;
      avatar->savedTimeScale = scale;
    }
    savedTimeScale_ = scale;
    engine::Time::setTimeScale(0);
    if (PausePanel) {
      PausePanel->setActive(true);
    }
  } else {
    if (avatar != nullptr) {
      avatar->paused = false;
    }
    engine::Time::setTimeScale(avatar != nullptr ? avatar->savedTimeScale : savedTimeScale_);
    if (PausePanel) {
      PausePanel->setActive(false);
    }
  }
}

ENGINE_DESCRIBE(MobUiHandler) {
  c.field(ENGINE_MEMBER(playerObj))
      .field(ENGINE_MEMBER(PausePanel))
      .operation(ENGINE_MEMBER(PauseBtn));
}

}  // namespace game
