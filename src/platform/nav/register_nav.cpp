/*
 * Adds the agent and mesh source classes to the one shared component registry.
 */
#include "platform/nav/register_nav.h"

#include "platform/engine/component_class.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_source.h"

namespace engine {

void registerNavComponents() {
  ComponentRegistry::instance().add<NavMeshAgent, NavMeshSource>();
}

}  // namespace engine
