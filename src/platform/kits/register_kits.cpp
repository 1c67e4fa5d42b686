#include "platform/kits/register_kits.h"

#include "platform/engine/component_class.h"
#include "platform/kits/scene_transition.h"
#include "platform/kits/toast_overlay.h"

namespace engine {

void registerKitComponents() {
  ComponentRegistry& registry = ComponentRegistry::instance();
  registry.declare<SceneTransition>("SceneTransition")
      .operation("LoadScene", &SceneTransition::LoadScene);
  registry.declare<ToastOverlay>("ToastOverlay");
}

}  // namespace engine
