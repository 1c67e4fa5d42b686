#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"
#include "platform/shooter/weapon_unit.h"

namespace game {

// Copies the weapon catalogue onto the player's weapons when a mission starts, so that upgrades
// bought in the armory take effect: always the pistol, and each gun the player chose to carry.
class WeaponSpecs : public engine::Component {
 public:
  ENGINE_CLASS(WeaponSpecs);
  // The player's weapons, index = gun number.
  std::vector<engine::Handle<engine::shooter::WeaponUnit>> theseWeapons;

  void Start() override;
  // Row 0 of the catalogue onto weapon 0.
  void PistolSpecsSet();

 private:
  // Catalogue row `gun` onto weapon `gun`; false (logged) when either is missing.
  bool applyRow(std::size_t gun);
};

}  // namespace game
