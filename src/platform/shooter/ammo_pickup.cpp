/*
 * Gives a gun reserve rounds when a player touches the pickup; each check comes before the first
 * change, so a refused touch alters neither gun nor pickup.
 */
#include "platform/shooter/ammo_pickup.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/engine/game_object.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/weapon_rack.h"
#include "platform/shooter/weapon_unit.h"

namespace engine::shooter {

ENGINE_DESCRIBE(AmmoPickup) {
  c.field(ENGINE_MEMBER(gunNumber)).field(ENGINE_MEMBER(rounds));
}

void AmmoPickup::OnTriggerEnter(Component& other) {
  // The touching collider may sit on a child of the player's object.
  auto* player = other.gameObject().getComponentInParent<PlayerAvatar>();
  WeaponRack* rack = player != nullptr ? player->weaponRack() : nullptr;
  if (rack == nullptr || gunNumber < 0 ||
      static_cast<std::size_t>(gunNumber) >= rack->weapons.size()) {
    return;
  }
  WeaponUnit* gun = rack->weapons[static_cast<std::size_t>(gunNumber)].get();
  if (gun == nullptr || !gun->carried || gun->ammo >= gun->maxAmmo) {
    return;
  }
  const std::int64_t given = rounds > 0 ? rounds : gun->clipSize;
  // Added in 64 bits so a huge `rounds` cannot overflow before the cap: 90 + 30 with maxAmmo 100
  // gives 100.
  gun->ammo = static_cast<std::int32_t>(
      std::min<std::int64_t>(std::int64_t{gun->ammo} + given, gun->maxAmmo));
  gameObject().setActive(false);
}

}  // namespace engine::shooter
