/*
 * Sets up the enemy components in one call: the framework's shooter classes first, then the game's
 * own classes in the component registry, and last the rule that outline markers follow.
 */
#include "enemies/register_enemies.h"

#include "enemies/ai.h"
#include "enemies/awien_enimy_scripy.h"
#include "enemies/detonate_van.h"
#include "enemies/gernade_handler.h"
#include "enemies/head_shot_anim.h"
#include "enemies/health_handler.h"
#include "enemies/mine_detonate.h"
#include "enemies/oultline_controller.h"
#include "enemies/soldier_pose.h"
#include "platform/engine/component_class.h"
#include "platform/kits/outline_marker.h"
#include "platform/shooter/register_shooter.h"

namespace game {

void registerEnemiesComponents() {
  // The soldiers' prefabs also hold the framework's NPC components.
  engine::shooter::registerShooterComponents();
  engine::ComponentRegistry::instance()
      .add<AI, SoldierPose, AwienEnimyScripy, DetonateVan, MineDetonate, GernadeHandler,
           HeadShotAnim, OultlineController, HealthHandler>();
  // Handing over a function pointer lets the engine's marker ask about the vision without
  // depending on game code.
  engine::OutlineMarker::setRule(&eagleVisionRunning);
}

}  // namespace game
