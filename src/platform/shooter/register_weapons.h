#pragma once

namespace engine::shooter {

// Declares WeaponRack, WeaponUnit, ExplosiveProp and Landmine, with their fields by their member
// names and their operations, so that scene and prefab files can use them.
void registerWeaponComponents();

}  // namespace engine::shooter
