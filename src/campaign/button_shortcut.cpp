/*
 * Turns a named input button into a press of an on-screen button. Awake resolves the name to an id
 * once, and Update polls that id each frame and calls click on the target.
 */
#include "campaign/button_shortcut.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "state/game_variables.h"

namespace game {

ENGINE_DESCRIBE(ButtonShortcut) {
  c.field(ENGINE_MEMBER(input)).field(ENGINE_MEMBER(button));
}

void ButtonShortcut::Awake() {
  id_ = engine::Input::button(input);
  // A button set in the scene wins; the lookup on this object is only the fallback.
  if (!button) {
    button = gameObject().getComponent<engine::Button>();
  }
}

void ButtonShortcut::Update() {
  if (!engine::Input::getButtonDown(id_) || engine::Time::timeScale() == 0 ||
      PlayerStats::playerIsDead) {
    return;
  }
  if (engine::Button* pressed = button.get()) {
    pressed->click();
  }
}

}  // namespace game
