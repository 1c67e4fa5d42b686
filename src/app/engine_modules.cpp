#include "app/engine_modules.h"

#include "platform/engine/animation/animation_system.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/graphics/register_graphics.h"
#include "platform/engine/timeline/timeline_player.h"
#include "platform/engine/ui/register_ui.h"
#include "platform/kits/outline_registration.h"
#include "platform/kits/register_kits.h"
#include "platform/kits/touch_controls_register.h"
#include "platform/nav/nav_registration.h"
#include "platform/physics/physics_components.h"
#include "platform/shooter/register_npc.h"
#include "platform/shooter/register_player.h"
#include "platform/shooter/register_weapons.h"

namespace app {

void registerEngineModules(engine::Engine& engine) {
  engine::registerUiComponents();
  engine::registerGraphicsComponents();
  engine::registerAnimationComponents();
  engine::registerAudioComponents();
  engine::registerTimelineComponents();
  engine::registerKitComponents();
  engine::physics::registerPhysicsComponents();
  engine::registerNavComponents();
  engine::registerOutlineComponents();
  engine::registerTouchControlComponents();
  engine::shooter::registerPlayerComponents();
  engine::shooter::registerWeaponComponents();
  engine::shooter::registerNpcComponents();
  engine::installAnimationSystems(engine);
}

}  // namespace app
