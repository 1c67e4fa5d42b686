/*
 * Calls the register function of each engine module, then installs the animation systems on the
 * given engine. GameHost runs this before it loads scene 0, because a component class must be
 * known by the time a scene file names it.
 */
#include "app/engine_modules.h"

#include "platform/engine/animation/animation_system.h"
#include "platform/engine/animation/register_animation.h"
#include "platform/engine/audio/register_audio.h"
#include "platform/engine/events/register_events.h"
#include "platform/engine/graphics/register_graphics.h"
#include "platform/engine/timeline/register_timeline.h"
#include "platform/engine/ui/register_ui.h"
#include "platform/kits/register_kits.h"
#include "platform/nav/register_nav.h"
#include "platform/physics/register_physics.h"
#include "platform/shooter/register_shooter.h"
#include "platform/terrain/register_terrain.h"

namespace app {

void registerEngineModules(engine::Engine& engine) {
  engine::registerUiComponents();
  engine::registerGraphicsComponents();
  engine::registerAnimationComponents();
  engine::registerAudioComponents();
  engine::registerTimelineComponents();
  engine::registerEventComponents();
  engine::registerKitComponents();
  // Declares component classes only; the physics world and the navigation system are installed
  // separately by GameHost, before this runs.
  engine::physics::registerPhysicsComponents();
  engine::registerNavComponents();
  engine::terrain::registerTerrainComponents();
  engine::shooter::registerShooterComponents();
  // The one call here that works on this engine, so it is needed again for each engine made.
  engine::installAnimationSystems(engine);
}

}  // namespace app
