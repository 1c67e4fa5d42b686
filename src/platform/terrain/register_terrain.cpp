#include "platform/terrain/register_terrain.h"

#include "platform/engine/component_class.h"
#include "platform/terrain/terrain.h"
#include "platform/terrain/terrain_collider.h"

namespace engine::terrain {

void registerTerrainComponents() {
  ComponentRegistry::instance().add<Terrain, TerrainCollider>();
}

}  // namespace engine::terrain
