#pragma once

namespace engine::shooter {

// Declares the player's components with their scene-file fields: PlayerAvatar (operations
// detachFromRoot and returnToRoot), PlayerMotor (operation releaseCarriedObject),
// InputBindings, LookControl, CameraAnimRig, SightsControl, WeaponSway, AvatarModel and
// OriginShifter (operation recenter). Safe to call more than once.
void registerPlayerComponents();

}  // namespace engine::shooter
