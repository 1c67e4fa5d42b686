#pragma once

namespace engine::physics {

// Makes the component classes of this subsystem known to scene files by name.
void registerPhysicsComponents();

}  // namespace engine::physics
