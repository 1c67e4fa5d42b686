/*
 * Adds the UI component classes to the shared component registry in a single call. Selectable is
 * abstract and is not listed; Button brings in its description through inherit<Selectable>().
 */
#include "platform/engine/ui/register_ui.h"

#include "platform/engine/component_class.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/navigation_scope.h"
#include "platform/engine/ui/outline.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"

namespace engine {

void registerUiComponents() {
  ComponentRegistry::instance()
      .add<Canvas, NavigationScope, RectTransform, Graphic, Text, Image, Button, Slider, Toggle,
           Outline>();
}

}  // namespace engine
