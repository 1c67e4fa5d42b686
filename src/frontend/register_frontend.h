#pragma once

namespace game {

// Declares the front end's components and makes the game's sounds.
void registerFrontendComponents();

}  // namespace game
