/*
 * Puts SceneEventRelay in the component registry when registerEventComponents() is called, not
 * during static initialisation.
 */
#include "platform/engine/events/register_events.h"

#include "platform/engine/component_class.h"
#include "platform/engine/events/scene_event_relay.h"

namespace engine {

void registerEventComponents() {
  ComponentRegistry::instance().add<SceneEventRelay>();
}

}  // namespace engine
