/*
 * Gathers handles to the audio sources under the roots of the active and persistent scenes once,
 * at start; sources created later are not added.
 */
#include "frontend/findmesounds.h"

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"

namespace game {

void Findmesounds::Start() {
  TheseCulprits.clear();
  std::vector<engine::AudioSource*> found;
  engine::SceneManager& scenes = engine::Engine::current().scenes();
  for (engine::Scene* scene : {&scenes.activeScene(), &scenes.persistentScene()}) {
    for (const auto& root : scene->roots()) {
      // Every root is given the same vector, so the list relies on this call appending to it.
      root->getComponentsInChildren(found, true);
    }
  }
  TheseCulprits.assign(found.begin(), found.end());
}

ENGINE_DESCRIBE(Findmesounds) {}

}  // namespace game
