#include "frontend/findmesounds.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace game {

void Findmesounds::Start() {
  TheseCulprits.clear();
  std::vector<engine::AudioSource*> found;
  engine::SceneManager& scenes = engine::Engine::current().scenes();
  for (engine::Scene* scene : {&scenes.activeScene(), &scenes.persistentScene()}) {
    for (const auto& root : scene->roots()) {
      root->getComponentsInChildren(found, true);
    }
  }
  TheseCulprits.assign(found.begin(), found.end());
}

}  // namespace game
