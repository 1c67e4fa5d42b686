#include "enemies/register_enemies.h"

#include "enemies/ai.h"
#include "enemies/soldier_pose.h"
#include "platform/engine/component_class.h"
#include "platform/shooter/register_shooter.h"

namespace game {

void registerEnemiesComponents() {
  // The soldiers' prefabs also hold the framework's NPC components.
  engine::shooter::registerShooterComponents();
  engine::ComponentRegistry::instance().add<AI, SoldierPose>();
}

}  // namespace game
