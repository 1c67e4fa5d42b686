#pragma once

#include "platform/engine/engine.h"

namespace app {

// The one place where the game's subsystems declare their component classes and install their
// frame systems, after the engine's own modules.
void registerGameModules(engine::Engine& engine);

}  // namespace app
