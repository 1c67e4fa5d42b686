#include "campaign/register_campaign.h"

#include "campaign/button_shortcut.h"
#include "campaign/chapter_hopper.h"
#include "campaign/character_movement_anim.h"
#include "campaign/disable_touch_panels.h"
#include "campaign/disable_wall.h"
#include "campaign/enable_doctor.h"
#include "campaign/enable_girl_sccript.h"
#include "campaign/enable_xhair_for_no_tl_scene.h"
#include "campaign/enemey_counter.h"
#include "campaign/follow_vorel.h"
#include "campaign/game_manager.h"
#include "campaign/level_completion.h"
#include "campaign/level_handler.h"
#include "campaign/level_selection_panel.h"
#include "campaign/loading_slider.h"
#include "campaign/mission_objective.h"
#include "campaign/mob_ui_handler.h"
#include "campaign/next_level.h"
#include "campaign/screen_fade_control.h"
#include "campaign/skip_btn.h"
#include "campaign/skip_cut_scene.h"
#include "campaign/splash.h"
#include "campaign/test_it.h"
#include "campaign/text_writer.h"
#include "campaign/time_line_script.h"
#include "campaign/timeline_manager.h"
#include "campaign/tips.h"
#include "campaign/ui_assistant.h"
#include "campaign/wheel_spinner.h"
#include "platform/engine/component_class.h"

namespace game {

void registerCampaignComponents() {
  engine::ComponentRegistry::instance()
      .add<Splash, GameManager, ChapterHopper, NextLevel, LoadingSlider, LevelSelectionPanel,
           MobUiHandler, TextWriter, UI_Assistant, LevelCompletion, EnemeyCounter, LevelHandler,
           TimelineManager, SkipCutScene, skipBtn, EnableXHairForNoTLScene, DisableTouchPanels,
           Tips, CharacterMovementAnim, TimeLineScript, WheelSpinner, EnableGirlSccript, TestIt,
           enableDoctor, disableWall, FollowVorel, ScreenFadeControl, MissionObjective,
           ButtonShortcut>();
}

}  // namespace game
