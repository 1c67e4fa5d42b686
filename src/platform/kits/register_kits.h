#pragma once

namespace engine {

// Declares the kits' component classes so that scene and prefab files can name them.
void registerKitComponents();

}  // namespace engine
