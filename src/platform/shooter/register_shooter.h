#pragma once

namespace engine::shooter {

// Makes the component classes of this subsystem known to scene files by name.
void registerShooterComponents();

}  // namespace engine::shooter
