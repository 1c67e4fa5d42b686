/*
 * Adds the ad, store-link and analytics components to the engine's registry in one call; list new
 * service components here.
 */
#include "services/register_services.h"

#include "platform/engine/component_class.h"
#include "services/ad_network_controller.h"
#include "services/ads_controller.h"
#include "services/analytics_script.h"

namespace game {

void registerServicesComponents() {
  engine::ComponentRegistry::instance().add<AdsController, AdNetworkController, AnalyticsScript>();
}

}  // namespace game
