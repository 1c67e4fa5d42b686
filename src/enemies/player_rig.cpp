#include "enemies/player_rig.h"

#include "platform/shooter/player_avatar.h"

namespace game {

PlayerRig PlayerRig::find() {
  PlayerRig rig;
  if (const engine::shooter::PlayerAvatar* avatar = engine::shooter::PlayerAvatar::active()) {
    rig.player = &avatar->gameObject();
    rig.weaponRack = avatar->weaponRack();
  }
  return rig;
}

}  // namespace game
