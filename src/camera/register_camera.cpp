/*
 * Registers the camera components and installs the hook that hands a starting avatar model to the
 * main camera's CameraControl.
 */
#include "camera/register_camera.h"

#include "camera/camera_control.h"
#include "camera/disable_cursor.h"
#include "camera/player_hud.h"
#include "camera/swipe_rotate.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/camera.h"
#include "platform/shooter/avatar_model.h"
#include "platform/shooter/shooter_hooks.h"

namespace game {

void registerCameraComponents() {
  engine::ComponentRegistry::instance().add<CameraControl, SwipeRotate, disableCursor, PlayerHud>();
  engine::shooter::ShooterHooks::current().avatarModelStarted =
      [](engine::shooter::AvatarModel& model) {
        // Looked up each time a model starts, not once at registration. Only the camera's own
        // object is searched, unlike in mainCameraControl, and without a control there the model
        // is passed over.
        engine::Camera* camera = engine::Camera::main();
        CameraControl* control =
            camera != nullptr ? camera->gameObject().getComponent<CameraControl>() : nullptr;
        if (control != nullptr) {
          control->registerAvatarModel(model);
        }
      };
}

}  // namespace game
