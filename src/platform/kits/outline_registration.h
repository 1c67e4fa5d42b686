#pragma once

namespace engine {

// Declares OutlineMarker (field followRule; operations addToAllEffects, removeFromAllEffects)
// for scene files. The effect itself, OutlineEffect, is declared with the graphics components.
void registerOutlineComponents();

}  // namespace engine
