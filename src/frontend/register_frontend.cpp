/*
 * Makes the game's clips available, then enters the front end's component classes in the engine's
 * registry.
 */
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
#include "platform/engine/component_class.h"

namespace game {

// The first call in a process is the slow one, since it synthesises the clips; later calls reuse
// them.
void registerFrontendComponents() {
  // Before any scene names the clips.
  GameSounds::add();
  // This list is kept by hand, so a new front-end component needs its own entry.
  engine::ComponentRegistry::instance()
      .add<MusicHandler, SoundManager, ScenesMusicBehave, OnEnableMusic, Findmesounds,
           SettingsPanelScript, UIManager, RateUSController, ToastDemo, ObjectSwitch>();
}

}  // namespace game
