/*
 * Plays named sounds through one audio source that outlives scene loads. The first instance to
 * start claims GameVariables::OnceCreateMusic and registers itself as the sound player; one that
 * starts while the flag is set destroys itself. PlaySound turns a name into a slot of kSoundNames
 * and takes the clip from the same slot of SceneMusics, so the two orders must match.
 */
#include "frontend/music_handler.h"

#include <array>
#include <string_view>

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "state/game_variables.h"

namespace game {
namespace {

// The names screens ask for; a name's position is its slot in SceneMusics.
constexpr std::array<std::string_view, 9> kSoundNames = {
    "Purchase",  "Warning",       "PopUpOpen",   "PopUpClose", "Click",
    "GameStart", "ChapterHopper", "LevelHopper", "ReloadSound"};

}  // namespace

void MusicHandler::Start() {
  // A duplicate leaves before it touches THIS, so its own OnDestroy does not withdraw the
  // registered player.
  if (GameVariables::OnceCreateMusic) {
    engine::Destroy(gameObject());
    return;
  }
  GameVariables::OnceCreateMusic = true;
  THIS = this;
  registerSoundPlayer(*this);
  engine::DontDestroyOnLoad(gameObject());
}

// Copying the volume on each update lets a change in the settings take effect without a
// notification.
void MusicHandler::Update() {
  if (engine::AudioSource* source = MusicAudioScource.get()) {
    source->setVolume(GameVariables::Audio);
  }
}

void MusicHandler::OnDestroy() {
  if (THIS == this) {
    THIS = nullptr;
    withdrawSoundPlayer(*this);
    // The surviving player is gone, so the next one to start may take its place.
    GameVariables::OnceCreateMusic = false;
  }
}

void MusicHandler::PlaySound(const std::string& AudioType) {
  std::size_t slot = 0;
  while (slot < kSoundNames.size() && kSoundNames[slot] != AudioType) {
    ++slot;
  }
  // An unknown name is dropped silently, while a known name without a source or clip is logged.
  if (slot == kSoundNames.size()) {
    return;
  }
  engine::AudioSource* source = MusicAudioScource.get();
  if (source == nullptr) {
    engine::Log::warning("MusicHandler: no MusicAudioScource to play \"" + AudioType + "\" on");
    return;
  }
  if (slot >= SceneMusics.size() || SceneMusics[slot] == nullptr) {
    engine::Log::warning("MusicHandler: SceneMusics has no clip in slot " + std::to_string(slot) +
                         " for \"" + AudioType + "\"");
    return;
  }
  // There is one source for all the names, so a new sound takes over from the one before.
  source->setClip(SceneMusics[slot]);
  source->Play();
}

ENGINE_DESCRIBE(MusicHandler) {
  c.field(ENGINE_MEMBER(MusicAudioScource))
      .field(ENGINE_MEMBER(SceneMusics))
      .operation(ENGINE_MEMBER(PlaySound));
}

}  // namespace game
