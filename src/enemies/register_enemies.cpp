#include "enemies/register_enemies.h"

#include "enemies/awien_enimy_scripy.h"
#include "enemies/detonate_van.h"
#include "enemies/gernade_handler.h"
#include "enemies/head_shot_anim.h"
#include "enemies/mine_detonate.h"
#include "enemies/oultline_controller.h"
#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/component_class.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "platform/kits/outline_marker.h"

namespace game {

void registerEnemiesComponents() {
  auto& registry = engine::ComponentRegistry::instance();

  registry.declare<AwienEnimyScripy>("AwienEnimyScripy")
      .field("Flash", &AwienEnimyScripy::Flash)
      .field("Sound", &AwienEnimyScripy::Sound)
      .field("count", &AwienEnimyScripy::count)
      .field("Reload", &AwienEnimyScripy::Reload)
      .operation("delay", &AwienEnimyScripy::delay)
      .operation("DelayReload", &AwienEnimyScripy::DelayReload);

  registry.declare<DetonateVan>("DetonateVan")
      .field("DestroyV01", &DetonateVan::DestroyV01)
      .field("DestroyV02", &DetonateVan::DestroyV02)
      .field("DestroyV03", &DetonateVan::DestroyV03)
      .operation("Detonate", &DetonateVan::Detonate)
      .operation("Explode2", &DetonateVan::Explode2)
      .operation("Explode3", &DetonateVan::Explode3);

  registry.declare<MineDetonate>("MineDetonate")
      .field("Bomb1", &MineDetonate::Bomb1)
      .field("Bomb2", &MineDetonate::Bomb2)
      .operation("DetonateNow", &MineDetonate::DetonateNow);

  registry.declare<GernadeHandler>("GernadeHandler")
      .field("GernadeObj", &GernadeHandler::GernadeObj)
      .field("myGernadeCounter", &GernadeHandler::myGernadeCounter);

  registry.declare<HeadShotAnim>("HeadShotAnim")
      .operation("HeadShot", &HeadShotAnim::HeadShot)
      .operation("ShowHeadShot", &HeadShotAnim::ShowHeadShot);

  registry.declare<OultlineController>("OultlineController")
      .field("radialBar", &OultlineController::radialBar)
      .field("eye", &OultlineController::eye)
      .field("mytext", &OultlineController::mytext)
      .field("eyes", &OultlineController::eyes)
      .operation("EnemyLocator", &OultlineController::EnemyLocator);

  engine::OutlineMarker::setRule(&eagleVisionRunning);
}

}  // namespace game
