#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"

namespace game {

// Lays out the ammunition clips of the guns the player carries into the mission.
class GunClipsPickupManager : public engine::Component {
 public:
  ENGINE_CLASS(GunClipsPickupManager);
  // Index = gun number.
  std::vector<engine::Handle<engine::GameObject>> clipsForPickup;

  void OnEnable() override;
};

}  // namespace game
