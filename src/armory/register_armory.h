#pragma once

namespace game {

// Makes the component classes of this subsystem known to scene files by name.
void registerArmoryComponents();

}  // namespace game
