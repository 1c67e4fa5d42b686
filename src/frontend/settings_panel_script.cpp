/*
 * Moves three settings between the panel's controls and GameVariables: Start fills the controls
 * from the stored values, and the change operations write them back. MusicHandler and SoundManager
 * read the volumes on each update, so a moved slider is heard without any call to them.
 */
#include "frontend/settings_panel_script.h"

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "state/game_variables.h"

namespace game {

void SettingsPanelScript::Start() {
  // Each control is checked separately, so a missing one is logged and the others are still
  // filled.
  if (engine::Slider* music = MusicSlider.get()) {
    music->setValue(GameVariables::Music);
  } else {
    engine::Log::warning("SettingsPanelScript: no MusicSlider");
  }
  if (engine::Slider* sounds = AudiosSlider.get()) {
    sounds->setValue(GameVariables::Audio);
  } else {
    engine::Log::warning("SettingsPanelScript: no AudiosSlider");
  }
  if (engine::Toggle* vibration = Vibration.get()) {
    // The setting is a number, and any value but 1 shows as off.
    vibration->setIsOn(GameVariables::Vibration == 1);
  } else {
    engine::Log::warning("SettingsPanelScript: no Vibration toggle");
  }
}

// The value is read from the slider itself, so the operation needs no argument; without a slider
// the stored volume stays as it is.
void SettingsPanelScript::OnMusicSliderValueChange() {
  if (engine::Slider* music = MusicSlider.get()) {
    GameVariables::Music = music->value();
  }
}

void SettingsPanelScript::OnAudioSliderValueChange() {
  if (engine::Slider* sounds = AudiosSlider.get()) {
    GameVariables::Audio = sounds->value();
  }
}

void SettingsPanelScript::OnVibrationValueChange() {
  if (engine::Toggle* vibration = Vibration.get()) {
    GameVariables::Vibration = vibration->isOn() ? 1 : 0;
  }
}

ENGINE_DESCRIBE(SettingsPanelScript) {
  c.field(ENGINE_MEMBER(MusicSlider))
      .field(ENGINE_MEMBER(AudiosSlider))
      .field(ENGINE_MEMBER(Vibration))
      .operation(ENGINE_MEMBER(OnMusicSliderValueChange))
      .operation(ENGINE_MEMBER(OnAudioSliderValueChange))
      .operation(ENGINE_MEMBER(OnVibrationValueChange));
}

}  // namespace game
