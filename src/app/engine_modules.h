#pragma once

#include "platform/engine/engine.h"

namespace app {

// Declares every engine component class to the registry, so that scene files can name them,
// and installs the engine's frame systems on `engine`.
void registerEngineModules(engine::Engine& engine);

}  // namespace app
