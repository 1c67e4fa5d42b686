/*
 * Hands the kit component classes to the shared ComponentRegistry in one call, taking them from
 * the template argument list, so another class joins by extending that list.
 */
#include "platform/kits/register_kits.h"

#include "platform/engine/component_class.h"
#include "platform/kits/outline_marker.h"
#include "platform/kits/scene_transition.h"
#include "platform/kits/toast_overlay.h"
#include "platform/kits/touch_controls.h"
#include "platform/kits/touch_controls_button.h"
#include "platform/kits/touch_controls_stick.h"

namespace engine {

void registerKitComponents() {
  ComponentRegistry::instance()
      .add<SceneTransition, ToastOverlay, OutlineMarker, TouchControls, TouchButton, TouchStick>();
}

}  // namespace engine
