/*
 * Copies GameVariables::Music to the listed sources in Start alone, so a later slider change does
 * not reach them, whereas SoundManager copies it on each update.
 */
#include "frontend/scenes_music_behave.h"

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "state/game_variables.h"

namespace game {

void ScenesMusicBehave::Start() {
  const float volume = GameVariables::Music;
  for (const engine::Handle<engine::AudioSource>& handle : TheseAudioSources) {
    // Handles that resolve to null are skipped.
    if (engine::AudioSource* source = handle.get()) {
      source->setVolume(volume);
    }
  }
}

ENGINE_DESCRIBE(ScenesMusicBehave) {
  c.field(ENGINE_MEMBER(TheseAudioSources));
}

}  // namespace game
