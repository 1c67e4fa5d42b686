#include "enemies/player_rig.h"

#include "camera/camera_control.h"
#include "camera/main_camera_rig.h"
#include "platform/shooter/player_avatar.h"

namespace game {

PlayerRig PlayerRig::find() {
  PlayerRig rig;
  if (const CameraControl* control = mainCameraControl()) {
    rig.player = control->playerObj;
    if (const engine::GameObject* weapons = control->weaponObj.get()) {
      rig.weaponRack = weapons->getComponentInChildren<engine::shooter::WeaponRack>(true);
    }
    return rig;
  }
  // A scene without the camera rig (a test field, a bare arena): the player the avatar is.
  if (const engine::shooter::PlayerAvatar* avatar = engine::shooter::PlayerAvatar::active()) {
    rig.player = &avatar->gameObject();
    rig.weaponRack = avatar->weaponRack();
  }
  return rig;
}

}  // namespace game
