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
#include "platform/engine/component_class.h"

namespace game {

void registerCampaignComponents() {
  engine::ComponentRegistry::instance()
      .add<Splash, GameManager, ChapterHopper, NextLevel, LoadingSlider, LevelSelectionPanel,
           MobUiHandler, TextWriter, UI_Assistant, LevelCompletion, EnemeyCounter>();
}

}  // namespace game
