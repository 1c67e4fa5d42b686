/*
 * One call hands the ground, its collider and the water to the single shared registry of component
 * classes.
 */
#include "platform/terrain/register_terrain.h"

#include "platform/engine/component_class.h"
#include "platform/terrain/terrain.h"
#include "platform/terrain/terrain_collider.h"
#include "platform/terrain/water.h"

namespace engine::terrain {

void registerTerrainComponents() {
  ComponentRegistry::instance().add<Terrain, TerrainCollider, Water>();
}

}  // namespace engine::terrain
