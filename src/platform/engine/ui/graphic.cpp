/*
 * Describes the colour and raycast target of a graphic, each assigned through its setter.
 */
#include "platform/engine/ui/graphic.h"

#include "platform/engine/ui/ui_field_codecs.h"

namespace engine {

ENGINE_DESCRIBE(Graphic) {
  c.property(ENGINE_MEMBER(color), &Graphic::setColor)
      .property(ENGINE_MEMBER(raycastTarget), &Graphic::setRaycastTarget);
}

}  // namespace engine
