#pragma once

namespace engine::shooter {
class PlayerAvatar;
}

namespace game {

class CameraControl;

// The third-person rig of the main camera: on the main camera or a parent of it. While a scene
// is still waking its camera may not be enabled yet, so the scene's first rig stands in then.
CameraControl* mainCameraControl();

// The player the main camera's rig follows, on its player object or below it; without a rig,
// the scene's active player.
engine::shooter::PlayerAvatar* mainCameraPlayer();

}  // namespace game
