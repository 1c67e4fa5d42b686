#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/toggle.h"

namespace game {

// The settings panel: music and sound volumes and vibration, stored as the player changes them.
class SettingsPanelScript : public engine::Component {
 public:
  ENGINE_CLASS(SettingsPanelScript);
  engine::Handle<engine::Slider> MusicSlider;
  engine::Handle<engine::Slider> AudiosSlider;
  engine::Handle<engine::Toggle> Vibration;

  void Start() override;

  void OnMusicSliderValueChange();
  void OnAudioSliderValueChange();
  void OnVibrationValueChange();
};

}  // namespace game
