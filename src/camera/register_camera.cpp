#include "camera/register_camera.h"

#include "camera/camera_control.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/camera.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/shooter/avatar_model.h"
#include "platform/shooter/shooter_hooks.h"

namespace game {

void registerCameraComponents() {
  auto& registry = engine::ComponentRegistry::instance();
  registry.declare<CameraControl>("CameraControl")
      .field("playerObj", &CameraControl::playerObj)
      .field("allowThirdPerson", &CameraControl::allowThirdPerson)
      .field("allowFirstPerson", &CameraControl::allowFirstPerson)
      .field("thirdPersonActive", &CameraControl::thirdPersonActive)
      .field("camSmoothSpeed", &CameraControl::camSmoothSpeed)
      .field("offset", &CameraControl::offset)
      .field("minZoom", &CameraControl::minZoom)
      .field("maxZoom", &CameraControl::maxZoom)
      .field("verticalMin", &CameraControl::verticalMin)
      .field("verticalMax", &CameraControl::verticalMax)
      .field("sphereSizeTpCol", &CameraControl::sphereSizeTpCol)
      .field("rayTestPadding", &CameraControl::rayTestPadding)
      .field("fpZoomHeadHeight", &CameraControl::fpZoomHeadHeight)
      .field("tpModeSwitchZoomDist", &CameraControl::tpModeSwitchZoomDist)
      .field("clipMask", &CameraControl::clipMask)
      .field("landTime", &CameraControl::landTime)
      .field("landAmt", &CameraControl::landAmt);

  engine::shooter::ShooterHooks::current().avatarModelStarted =
      [](engine::shooter::AvatarModel& model) {
        engine::Camera* camera = engine::Camera::main();
        CameraControl* control =
            camera != nullptr ? camera->gameObject().getComponent<CameraControl>() : nullptr;
        if (control != nullptr) {
          control->registerAvatarModel(model);
        }
      };
}

}  // namespace game
