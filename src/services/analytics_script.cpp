#include "services/analytics_script.h"

#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "platform/kits/analytics_service.h"
#include "platform/kits/app_services.h"

namespace game {

void AnalyticsScript::Awake() {
  engine::AnalyticsService* service = engine::AppServices::analytics();
  if (service == nullptr) {
    return;
  }
  // The callback may come after this component is gone, so it asks for the service afresh.
  service->initialize([] {
    engine::AnalyticsService* ready = engine::AppServices::analytics();
    if (ready != nullptr && ready->isInitialized()) {
      ready->activateApp();
    }
  });
}

void AnalyticsScript::OnApplicationPause(bool paused) {
  engine::AnalyticsService* service = engine::AppServices::analytics();
  if (!paused && service != nullptr && service->isInitialized()) {
    service->activateApp();
  }
}

ENGINE_DESCRIBE(AnalyticsScript) {}

}  // namespace game
