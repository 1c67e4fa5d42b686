/*
 * Describes the interactable flag twice, as a property and as an operation, through one setter.
 */
#include "platform/engine/ui/selectable.h"

#include "platform/engine/scene_file/field_codec.h"

namespace engine {

ENGINE_DESCRIBE(Selectable) {
  c.property(ENGINE_MEMBER(interactable), &Selectable::setInteractable)
      .operation("set_interactable", &Selectable::setInteractable);
}

}  // namespace engine
