#include "frontend/scenes_music_behave.h"

#include "state/game_variables.h"

namespace game {

void ScenesMusicBehave::Start() {
  const float volume = GameVariables::Music;
  for (const engine::Handle<engine::AudioSource>& handle : TheseAudioSources) {
    if (engine::AudioSource* source = handle.get()) {
      source->setVolume(volume);
    }
  }
}

}  // namespace game
