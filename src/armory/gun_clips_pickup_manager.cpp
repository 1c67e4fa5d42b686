/*
 * Switches on the pickup clip of each gun marked in the catalogue's ActiveWeapons, matching the
 * two lists by gun number.
 */
#include "armory/gun_clips_pickup_manager.h"

#include <cstddef>
#include <string>

#include "armory/file_handling.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"

namespace game {

ENGINE_DESCRIBE(GunClipsPickupManager) {
  c.field(ENGINE_MEMBER(clipsForPickup));
}

// Only ever activates: clips of guns not carried keep the state they had.
void GunClipsPickupManager::OnEnable() {
  const FileHandling* catalogue = FileHandling::THIS;
  if (catalogue == nullptr) {
    return;
  }
  const auto& carried = catalogue->ActiveWeapons;
  if (clipsForPickup.size() < carried.size()) {
    engine::Log::warning("GunClipsPickupManager: " + std::to_string(clipsForPickup.size()) +
                         " clips for " + std::to_string(carried.size()) + " guns");
  }
  // Stops at the shorter list: five clips for seven guns serve guns 0 to 4.
  for (std::size_t gun = 0; gun < carried.size() && gun < clipsForPickup.size(); ++gun) {
    if (!carried[gun]) {
      continue;
    }
    if (engine::GameObject* clip = clipsForPickup[gun].get()) {
      clip->setActive(true);
    }
  }
}

}  // namespace game
