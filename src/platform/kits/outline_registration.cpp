/*
 * Enters OutlineMarker in the shared ComponentRegistry under explicit text names, binding one
 * field and two operations to the class through member pointers.
 */
#include "platform/kits/outline_registration.h"

#include "platform/engine/component_class.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/kits/outline_marker.h"

namespace engine {

void registerOutlineComponents() {
  ComponentRegistry::instance()
      .declare<OutlineMarker>("OutlineMarker")
      .field("followRule", &OutlineMarker::followRule)
      .operation("addToAllEffects", &OutlineMarker::addToAllEffects)
      .operation("removeFromAllEffects", &OutlineMarker::removeFromAllEffects);
}

}  // namespace engine
