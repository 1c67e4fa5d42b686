#pragma once

#include "platform/engine/scene.h"
#include "platform/nav/nav_geometry.h"

namespace app {

// Feeds the navigation mesh with the static, solid colliders of a scene: boxes, primitive
// meshes and terrains on walkable layers; terrain under deep water (Water) blocks instead. Physics
// and navigation stay unaware of each other; the app joins them here.
void collectColliderGeometry(const engine::Scene& scene, engine::NavGeometry& geometry);

}  // namespace app
