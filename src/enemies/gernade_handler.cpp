#include "enemies/gernade_handler.h"

#include "state/game_variables.h"

namespace game {

void GernadeHandler::Start() {
  engine::GameObject* grenade = GernadeObj.get();
  gernadeBehaviour =
      grenade != nullptr ? grenade->getComponent<engine::shooter::WeaponUnit>() : nullptr;
  if (engine::shooter::WeaponUnit* unit = gernadeBehaviour.get()) {
    unit->ammo = GameVariables::Granade;
  }
}

}  // namespace game
