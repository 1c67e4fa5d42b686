#pragma once

namespace engine::terrain {

// Makes Terrain, TerrainCollider and Water known to scene files.
void registerTerrainComponents();

}  // namespace engine::terrain
