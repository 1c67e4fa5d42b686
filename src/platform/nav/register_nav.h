#pragma once

namespace engine {

// Makes the component classes of this subsystem known to scene files by name.
void registerNavComponents();

}  // namespace engine
