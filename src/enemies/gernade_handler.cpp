/*
 * Copies the stored grenade count into the weapon's ammo once, in Start, after looking up the
 * WeaponUnit on GernadeObj.
 */
#include "enemies/gernade_handler.h"

#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "state/game_variables.h"

namespace game {

ENGINE_DESCRIBE(GernadeHandler) {
  c.field(ENGINE_MEMBER(GernadeObj)).field(ENGINE_MEMBER(myGernadeCounter));
}

void GernadeHandler::Start() {
  engine::GameObject* grenade = GernadeObj.get();
  // A missing object or component leaves this handle empty, and no ammo is set.
  gernadeBehaviour =
      grenade != nullptr ? grenade->getComponent<engine::shooter::WeaponUnit>() : nullptr;
  if (engine::shooter::WeaponUnit* unit = gernadeBehaviour.get()) {
    unit->ammo = GameVariables::Granade;
  }
}

}  // namespace game
