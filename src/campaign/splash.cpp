/*
 * The wait in showThenLoadMenu() and the skip test in Update() run side by side and both end in
 * leave(), where left_ lets the first one through and turns the other away.
 */
#include "campaign/splash.h"

#include "campaign/scene_loads.h"
#include "platform/engine/animation/animation_fields.h"
#include "platform/engine/engine.h"
#include "platform/engine/input/input.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "state/game_variables.h"

namespace game {

void Splash::Start() {
  engine::Time::setTimeScale(1);
  // Read once here, so a change to Once while the splash is showing has no effect on it.
  skippable_ = GameVariables::Once != 0;
  StartCoroutine(showThenLoadMenu());
}

void Splash::Update() {
  if (!skippable_ || left_) {
    return;
  }
  using engine::Input;
  bool tapped = false;
  for (const engine::Touch& touch : Input::touches()) {
    tapped = tapped || touch.phase == engine::TouchPhase::Began;
  }
  if (tapped || Input::anyKey() || Input::getButtonDown(submit_) || Input::getButtonDown(cancel_)) {
    leave();
  }
}

engine::Routine Splash::showThenLoadMenu() {
  co_await engine::WaitForSeconds{kShowSeconds};
  leave();
}

void Splash::leave() {
  if (left_) {
    return;
  }
  // Set before the load is requested, so the timer running out during the load cannot request it
  // again.
  left_ = true;
  loadDirect(scenes::kMainMenu);
}

ENGINE_DESCRIBE(Splash) {}

}  // namespace game
