#pragma once

namespace game {

// The camera subsystem's components, and the framework hook by which the player's visible
// model registers with the main camera.
void registerCameraComponents();

}  // namespace game
