#pragma once

namespace game {

// Declares the combat components and installs the outline rule of the eagle vision.
void registerEnemiesComponents();

}  // namespace game
