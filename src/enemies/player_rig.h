#pragma once

#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"
#include "platform/shooter/weapon_rack.h"

namespace game {

// Where a soldier finds the player: the player's object and the weapon rack whose current weapon
// it listens to. Both come from the main camera's CameraControl (playerObj, and the first rack on
// weaponObj or under it); without that rig, from the scene's active player avatar.
struct PlayerRig {
  engine::Handle<engine::GameObject> player;
  engine::Handle<engine::shooter::WeaponRack> weaponRack;

  static PlayerRig find();
};

}  // namespace game
