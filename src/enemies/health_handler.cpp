/*
 * Spends one stored health kit per successful click. Start finds the colour grading and the
 * player, hooks ManageHealth to the button on the same object and shows the current kit count.
 * ManageHealth then lowers the stored count, updates the label, heals and retints, in that order.
 */
#include "enemies/health_handler.h"

#include <string>

#include "camera/main_camera_rig.h"
#include "common/game_requests.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "state/game_variables.h"

namespace game {

ENGINE_DESCRIBE(HealthHandler) {
  c.field(ENGINE_MEMBER(healthCount))
      .field(ENGINE_MEMBER(healthToAdd))
      .field(ENGINE_MEMBER(ppv))
      .operation(ENGINE_MEMBER(ManageHealth));
}

void HealthHandler::Start() {
  engine::GameObject* volume = ppv.get();
  CG = volume != nullptr ? volume->getComponent<engine::ColorGrading>() : nullptr;
  AvatarComponent = mainCameraPlayer();
  if (auto* button = gameObject().getComponent<engine::Button>()) {
    button->onClick().addListener([self = engine::Handle<HealthHandler>(this)] {
      if (HealthHandler* handler = self.get()) {
        handler->ManageHealth();
      }
    });
  }
  setText(healthCount, std::to_string(GameVariables::HealthKit.get()));
}

float HealthHandler::saturationFor(float hitPoints) {
  // Both limits are inclusive: 25 gives -100, 40 gives -50 and 41 gives 1.
  if (hitPoints <= 25) {
    return -100;
  }
  return hitPoints <= 40 ? -50 : 1;
}

void HealthHandler::ManageHealth() {
  const int kits = GameVariables::HealthKit;
  engine::shooter::PlayerAvatar* player = AvatarComponent.get();
  // Checked before anything is written, so a click at full health costs no kit.
  if (kits <= 0 || player == nullptr || player->hitPoints >= player->maximumHitPoints) {
    return;
  }
  GameVariables::HealthKit = kits - 1;
  setText(healthCount, std::to_string(kits - 1));
  player->heal(healthToAdd, false);
  if (engine::ColorGrading* grading = CG.get()) {
    // Reads the hit points after the heal, so a player left at 35 gets -50.
    grading->setSaturation(saturationFor(player->hitPoints));
  }
}

}  // namespace game
