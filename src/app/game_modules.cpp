#include "app/game_modules.h"

#include "app/demo_scene_link.h"

namespace app {

void registerGameModules([[maybe_unused]] engine::Engine& engine) {
  registerDemoComponents();
}

}  // namespace app
