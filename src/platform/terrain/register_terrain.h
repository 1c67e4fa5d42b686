#pragma once

namespace engine::terrain {

// Makes Terrain and TerrainCollider known to scene files.
void registerTerrainComponents();

}  // namespace engine::terrain
