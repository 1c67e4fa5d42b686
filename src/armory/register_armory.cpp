/*
 * Registers the armory's component classes with the engine's shared registry in one call.
 */
#include "armory/register_armory.h"

#include "armory/file_handling.h"
#include "armory/gun_clips_pickup_manager.h"
#include "armory/gun_icon_switch.h"
#include "armory/guns_update_handler.h"
#include "armory/in_game_shop_purchase.h"
#include "armory/store_purchasing_script.h"
#include "armory/weapon_loadout.h"
#include "armory/weapon_selection.h"
#include "platform/engine/component_class.h"

namespace game {

void registerArmoryComponents() {
  // Only types are listed here; classes such as GunIconSwitch and GunsUpdateHandler supply their
  // fields and operations through ENGINE_DESCRIBE in their own source files.
  engine::ComponentRegistry::instance()
      .add<FileHandling, WeaponSpecs, GunIconSwitch, WeaponSelection, StorePurchasingScript,
           GunsUpdateHandler, InGameShopPurchase, GunClipsPickupManager>();
}

}  // namespace game
