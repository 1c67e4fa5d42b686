/*
 * Registers TimelinePlayer so that the component registry can find its class by name.
 */
#include "platform/engine/timeline/register_timeline.h"

#include "platform/engine/component_class.h"
#include "platform/engine/timeline/timeline_player.h"

namespace engine {

void registerTimelineComponents() {
  ComponentRegistry::instance().add<TimelinePlayer>();
}

}  // namespace engine
