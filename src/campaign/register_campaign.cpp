#include "campaign/register_campaign.h"

#include "campaign/chapter_hopper.h"
#include "campaign/enemey_counter.h"
#include "campaign/game_manager.h"
#include "campaign/level_completion.h"
#include "campaign/level_selection_panel.h"
#include "campaign/loading_slider.h"
#include "campaign/mob_ui_handler.h"
#include "campaign/next_level.h"
#include "campaign/splash.h"
#include "campaign/text_writer.h"
#include "campaign/ui_assistant.h"
#include "platform/engine/animation/animation_fields.h"
#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/component_class.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"

namespace game {

void registerCampaignComponents() {
  auto& registry = engine::ComponentRegistry::instance();

  registry.declare<Splash>("Splash");

  registry.declare<TextWriter>("TextWriter");

  registry.declare<EnemeyCounter>("EnemeyCounter")
      .field("txt1", &EnemeyCounter::txt1)
      .field("txt2", &EnemeyCounter::txt2)
      .field("Totalenemeycount", &EnemeyCounter::Totalenemeycount)
      .field("ocObj", &EnemeyCounter::ocObj)
      .field("isFirstScene", &EnemeyCounter::isFirstScene)
      .field("pickUpLast", &EnemeyCounter::pickUpLast)
      .field("pickUpCurrent", &EnemeyCounter::pickUpCurrent);

  registry.declare<LevelCompletion>("LevelCompletion")
      .field("Kills", &LevelCompletion::Kills)
      .field("Objectives", &LevelCompletion::Objectives)
      .field("Headshots", &LevelCompletion::Headshots)
      .field("Accuacy", &LevelCompletion::Accuacy)
      .field("KillsCoins", &LevelCompletion::KillsCoins)
      .field("ObjectivesCoins", &LevelCompletion::ObjectivesCoins)
      .field("HeadshotsCoins", &LevelCompletion::HeadshotsCoins)
      .field("AccuracyCoins", &LevelCompletion::AccuracyCoins)
      .field("TotalCoins", &LevelCompletion::TotalCoins)
      .field("Pass", &LevelCompletion::Pass)
      .field("GoldIcon", &LevelCompletion::GoldIcon)
      .field("AccuracyText", &LevelCompletion::AccuracyText)
      .operation("ContinueButton", &LevelCompletion::ContinueButton)
      .operation("SetAccuracy", &LevelCompletion::SetAccuracy);

  registry.declare<UI_Assistant>("UI_Assistant")
      .field("messageText", &UI_Assistant::messageText)
      .field("TheseAudioClips", &UI_Assistant::TheseAudioClips)
      .field("talkingAudioSource", &UI_Assistant::talkingAudioSource)
      .field("messageArray", &UI_Assistant::messageArray)
      .operation("OnbuttonClick", &UI_Assistant::OnbuttonClick)
      .operation("StartTalkingSound", &UI_Assistant::StartTalkingSound)
      .operation("StopTalkingSound", &UI_Assistant::StopTalkingSound);

  registry.declare<GameManager>("GameManager")
      .field("GameIcon", &GameManager::GameIcon)
      .field("isHome", &GameManager::isHome)
      .operation("Home", &GameManager::Home)
      .operation("LoadArmory", &GameManager::LoadArmory)
      .operation("PlayMusic", &GameManager::PlayMusic)
      .operation("ShareUS", &GameManager::ShareUS);

  registry.declare<ChapterHopper>("ChapterHopper")
      .field("Chapters", &ChapterHopper::Chapters)
      .field("ChaptersBGs", &ChapterHopper::ChaptersBGs)
      .field("ChaptersBG", &ChapterHopper::ChaptersBG)
      .field("ChapterNumber", &ChapterHopper::ChapterNumber)
      .field("MainAnimatior", &ChapterHopper::MainAnimatior)
      .operation("ChangeToTrans", &ChapterHopper::ChangeToTrans)
      .operation("ButtonPress", &ChapterHopper::ButtonPress)
      .operation("BackButton", &ChapterHopper::BackButton)
      .operation("ExitSceneButton", &ChapterHopper::ExitSceneButton);

  registry.declare<NextLevel>("NextLevel")
      .field("isNextScene", &NextLevel::isNextScene)
      .field("isFailContinue", &NextLevel::isFailContinue)
      .field("isPauseRestart", &NextLevel::isPauseRestart)
      .field("LevelComplitionBack", &NextLevel::LevelComplitionBack)
      .operation("ChangeScene", &NextLevel::ChangeScene)
      .operation("IncrementCheck", &NextLevel::IncrementCheck);

  registry.declare<LoadingSlider>("LoadingSlider")
      .field("LoadingSliderBar", &LoadingSlider::LoadingSliderBar)
      .field("LoadingText", &LoadingSlider::LoadingText);

  registry.declare<LevelSelectionPanel>("LevelSelectionPanel")
      .field("ActiveLvlSprite", &LevelSelectionPanel::ActiveLvlSprite)
      .field("NonActiveLvlSprite", &LevelSelectionPanel::NonActiveLvlSprite)
      .field("Levels", &LevelSelectionPanel::Levels)
      .field("LevelsC2", &LevelSelectionPanel::LevelsC2)
      .field("thisSlider", &LevelSelectionPanel::thisSlider)
      .field("thisSliderC2", &LevelSelectionPanel::thisSliderC2)
      .field("ProgrssText", &LevelSelectionPanel::ProgrssText)
      .field("ProgressTextC2", &LevelSelectionPanel::ProgressTextC2)
      .field("LocksLevel1", &LevelSelectionPanel::LocksLevel1)
      .field("LocksLevel2", &LevelSelectionPanel::LocksLevel2)
      .field("Coins", &LevelSelectionPanel::Coins)
      .field("Gold", &LevelSelectionPanel::Gold)
      .field("Chapter2LockImage", &LevelSelectionPanel::Chapter2LockImage)
      .operation("OnLevelClick", &LevelSelectionPanel::OnLevelClick)
      .operation("Toast", &LevelSelectionPanel::Toast);

  registry.declare<MobUiHandler>("MobUiHandler")
      .field("playerObj", &MobUiHandler::playerObj)
      .field("PausePanel", &MobUiHandler::PausePanel)
      .operation("PauseBtn", &MobUiHandler::PauseBtn);
}

}  // namespace game
