#include "frontend/register_frontend.h"

#include "frontend/findmesounds.h"
#include "frontend/game_sounds.h"
#include "frontend/music_handler.h"
#include "frontend/object_switch.h"
#include "frontend/on_enable_music.h"
#include "frontend/rate_us_controller.h"
#include "frontend/scenes_music_behave.h"
#include "frontend/settings_panel_script.h"
#include "frontend/sound_manager.h"
#include "frontend/toast_demo.h"
#include "frontend/ui_manager.h"
#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/component_class.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"

namespace game {

void registerFrontendComponents() {
  // Before any scene names the clips.
  GameSounds::add();

  auto& registry = engine::ComponentRegistry::instance();
  registry.declare<MusicHandler>("MusicHandler")
      .field("MusicAudioScource", &MusicHandler::MusicAudioScource)
      .field("SceneMusics", &MusicHandler::SceneMusics)
      .operation("PlaySound", &MusicHandler::PlaySound);
  registry.declare<SoundManager>("SoundManager")
      .field("ThisBGMusic", &SoundManager::ThisBGMusic)
      .field("BGAudioSource", &SoundManager::BGAudioSource);
  registry.declare<ScenesMusicBehave>("ScenesMusicBehave")
      .field("TheseAudioSources", &ScenesMusicBehave::TheseAudioSources);
  registry.declare<OnEnableMusic>("OnEnableMusic")
      .field("ChaptersMusic", &OnEnableMusic::ChaptersMusic)
      .field("LevelMusic", &OnEnableMusic::LevelMusic);
  registry.declare<Findmesounds>("Findmesounds");
  registry.declare<SettingsPanelScript>("SettingsPanelScript")
      .field("MusicSlider", &SettingsPanelScript::MusicSlider)
      .field("AudiosSlider", &SettingsPanelScript::AudiosSlider)
      .field("Vibration", &SettingsPanelScript::Vibration)
      .operation("OnMusicSliderValueChange", &SettingsPanelScript::OnMusicSliderValueChange)
      .operation("OnAudioSliderValueChange", &SettingsPanelScript::OnAudioSliderValueChange)
      .operation("OnVibrationValueChange", &SettingsPanelScript::OnVibrationValueChange);
  registry.declare<UIManager>("UIManager")
      .field("SettingsPanel", &UIManager::SettingsPanel)
      .field("ExitPanel", &UIManager::ExitPanel)
      .field("ShopPanel", &UIManager::ShopPanel)
      .field("InGameShop", &UIManager::InGameShop)
      .field("RateUsPanel", &UIManager::RateUsPanel)
      .field("Warning", &UIManager::Warning)
      .field("WarningText", &UIManager::WarningText)
      .field("WarningMsg", &UIManager::WarningMsg)
      .field("CoinText", &UIManager::CoinText)
      .field("GoldText", &UIManager::GoldText)
      .operation("UpdateCoinStats", &UIManager::UpdateCoinStats)
      .operation("StartButton", &UIManager::StartButton)
      .operation("SettingsButton", &UIManager::SettingsButton)
      .operation("SettingsCloseBtn", &UIManager::SettingsCloseBtn)
      .operation("closeSettings", &UIManager::closeSettings)
      .operation("ExitButton", &UIManager::ExitButton)
      .operation("ExitCloseBtn", &UIManager::ExitCloseBtn)
      .operation("ExitClose", &UIManager::ExitClose)
      .operation("ExitGame", &UIManager::ExitGame)
      .operation("Shop", &UIManager::Shop)
      .operation("ShopCloseButton", &UIManager::ShopCloseButton)
      .operation("ShopClose", &UIManager::ShopClose)
      .operation("IngameShop", &UIManager::IngameShop)
      .operation("IngameShopCloseButton", &UIManager::IngameShopCloseButton)
      .operation("IngameShopClose", &UIManager::IngameShopClose)
      .operation("RateUS", &UIManager::RateUS)
      .operation("LaterClick", &UIManager::LaterClick)
      .operation("LaterClose", &UIManager::LaterClose)
      .operation("ShareUS", &UIManager::ShareUS)
      .operation("PrivacyPolicy", &UIManager::PrivacyPolicy);
  registry.declare<RateUSController>("RateUSController")
      .field("StarImage", &RateUSController::StarImage)
      .field("StarDisabled", &RateUSController::StarDisabled)
      .field("StarEnabled", &RateUSController::StarEnabled)
      .field("Ratings", &RateUSController::Ratings)
      .field("Comment", &RateUSController::Comment)
      .operation("StarClick", &RateUSController::StarClick)
      .operation("RateUS", &RateUSController::RateUS);
  registry.declare<ToastDemo>("ToastDemo")
      .operation("ShowSampleToastShort", &ToastDemo::ShowSampleToastShort)
      .operation("ShowSampleToastLong", &ToastDemo::ShowSampleToastLong);
  registry.declare<ObjectSwitch>("ObjectSwitch")
      .field("Target", &ObjectSwitch::Target)
      .operation("Show", &ObjectSwitch::Show)
      .operation("Hide", &ObjectSwitch::Hide);
}

}  // namespace game
