#include "app/game_modules.h"

#include "armory/register_armory.h"
#include "camera/register_camera.h"
#include "campaign/register_campaign.h"
#include "campaign/shooter_hooks_install.h"
#include "enemies/register_enemies.h"
#include "frontend/register_frontend.h"
#include "services/register_services.h"
#include "state/register_state.h"

namespace app {

void registerGameModules([[maybe_unused]] engine::Engine& engine) {
  game::registerStateComponents();
  game::registerCampaignComponents();
  game::installShooterHooks();
  game::registerCameraComponents();
  game::registerEnemiesComponents();
  game::registerFrontendComponents();
  game::registerServicesComponents();
  game::registerArmoryComponents();
}

}  // namespace app
