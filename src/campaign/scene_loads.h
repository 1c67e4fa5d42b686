#pragma once

#include "state/scene_indices.h"

namespace game {

// Behind the loading screen, ignored while another transition runs.
void loadThroughTransition(int buildIndex);
// At once, without the loading screen; takes effect at the start of the next frame.
void loadDirect(int buildIndex);

}  // namespace game
