/*
 * Registers the component classes of the game's subsystems and installs the shooter hooks and the
 * soldier debug overlay. GameHost calls it after registerEngineModules and before the first scene
 * load.
 */
#include "app/game_modules.h"

#include "armory/register_armory.h"
#include "camera/register_camera.h"
#include "campaign/register_campaign.h"
#include "campaign/shooter_hooks_install.h"
#include "enemies/register_enemies.h"
#include "enemies/soldier_debug_overlay.h"
#include "frontend/register_frontend.h"
#include "services/register_services.h"
#include "state/register_state.h"

namespace app {

void registerGameModules(engine::Engine& engine) {
  game::registerStateComponents();
  game::registerCampaignComponents();
  game::installShooterHooks();
  game::registerCameraComponents();
  game::registerEnemiesComponents();
  // The overlay is a shared instance, so it has to be told which engine it works with.
  game::SoldierDebugOverlay::instance().install(engine);
  game::registerFrontendComponents();
  game::registerServicesComponents();
  game::registerArmoryComponents();
}

}  // namespace app
