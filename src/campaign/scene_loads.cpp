#include "campaign/scene_loads.h"

#include "platform/engine/engine.h"
#include "platform/kits/scene_transition.h"

namespace game {

void loadThroughTransition(int buildIndex) {
  engine::SceneTransition::instance().LoadScene(buildIndex);
}

void loadDirect(int buildIndex) {
  engine::Engine::current().scenes().loadScene(buildIndex);
}

}  // namespace game
