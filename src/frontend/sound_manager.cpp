/*
 * Picks a random background track at start and keeps one player alive across scene loads.
 * GameVariables::OnceCreateSound records that a survivor exists, and survivor_ marks which
 * instance it is.
 */
#include "frontend/sound_manager.h"

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "state/game_variables.h"

namespace game {

void SoundManager::Start() {
  engine::AudioSource* source = BGAudioSource.get();
  // An empty list has no valid index to draw, so the source keeps the clip it already has.
  if (ThisBGMusic.empty()) {
    engine::Log::warning("SoundManager: ThisBGMusic is empty; no track to play");
  } else if (source != nullptr) {
    // The upper bound must be excluded for the index to fit: three tracks give 0 to 2.
    const int track =
        engine::Engine::current().random().range(0, static_cast<int>(ThisBGMusic.size()));
    source->setClip(ThisBGMusic[static_cast<std::size_t>(track)]);
  }
  if (GameVariables::OnceCreateSound) {
    engine::Destroy(gameObject());
  } else {
    GameVariables::OnceCreateSound = true;
    survivor_ = true;
    engine::DontDestroyOnLoad(gameObject());
  }
  if (source == nullptr) {
    engine::Log::warning("SoundManager: no BGAudioSource to play on");
    return;
  }
  source->Play();
}

// Reading the setting on each update makes the music follow the slider.
void SoundManager::Update() {
  if (engine::AudioSource* source = BGAudioSource.get()) {
    source->setVolume(GameVariables::Music);
  }
}

void SoundManager::OnDestroy() {
  // A duplicate never sets survivor_, so its destruction leaves the flag claimed.
  if (survivor_) {
    // The surviving player is gone, so the next one to start may take its place.
    GameVariables::OnceCreateSound = false;
  }
}

ENGINE_DESCRIBE(SoundManager) {
  c.field(ENGINE_MEMBER(ThisBGMusic)).field(ENGINE_MEMBER(BGAudioSource));
}

}  // namespace game
