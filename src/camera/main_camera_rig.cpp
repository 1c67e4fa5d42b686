/*
 * Finds the main camera's rig and, through it, the player being followed. Neither result is
 * cached, so each call sees the current camera and scene, and callers must be ready for null.
 */
#include "camera/main_camera_rig.h"

#include <memory>

#include "camera/camera_control.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/camera.h"
#include "platform/engine/scene.h"
#include "platform/shooter/player_avatar.h"

namespace game {

CameraControl* mainCameraControl() {
  if (engine::Camera* camera = engine::Camera::main()) {
    if (auto* rig = camera->gameObject().getComponentInParent<CameraControl>()) {
      return rig;
    }
  }
  for (const auto& root : engine::Engine::current().scenes().activeScene().roots()) {
    if (auto* rig = root->getComponentInChildren<CameraControl>(true)) {
      return rig;
    }
  }
  return nullptr;
}

engine::shooter::PlayerAvatar* mainCameraPlayer() {
  CameraControl* rig = mainCameraControl();
  engine::GameObject* player = rig != nullptr ? rig->playerObj.get() : nullptr;
  // Also reached when a rig exists but its playerObj link yields no object, so an unlinked rig
  // behaves like no rig.
  if (player == nullptr) {
    return engine::shooter::PlayerAvatar::active();
  }
  if (auto* avatar = player->getComponent<engine::shooter::PlayerAvatar>()) {
    return avatar;
  }
  return player->getComponentInChildren<engine::shooter::PlayerAvatar>(true);
}

}  // namespace game
