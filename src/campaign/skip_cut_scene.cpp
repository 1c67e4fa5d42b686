#include "campaign/skip_cut_scene.h"

#include "campaign/skip_btn.h"
#include "campaign/wheel_spinner.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/shooter/player_placement.h"
#include "state/game_variables.h"

namespace game {

ENGINE_DESCRIBE(SkipCutScene) {
  c.field(ENGINE_MEMBER(skipbtn))
      .field(ENGINE_MEMBER(myPlayable))
      .field(ENGINE_MEMBER(skipBtnTime))
      .field(ENGINE_MEMBER(jeep))
      .field(ENGINE_MEMBER(isCh4))
      .field(ENGINE_MEMBER(isch5))
      .field(ENGINE_MEMBER(isch6))
      .field(ENGINE_MEMBER(FracspawnObj5))
      .field(ENGINE_MEMBER(FracspawnObj6))
      .field(ENGINE_MEMBER(isLasttimeLine))
      .field(ENGINE_MEMBER(fpsMain))
      .field(ENGINE_MEMBER(generalSpawnPoint))
      .operation(ENGINE_MEMBER(EnableBtn));
}

namespace {

void activate(const engine::Handle<engine::GameObject>& object) {
  if (engine::GameObject* o = object.get()) {
    o->setActive(true);
  }
}

}  // namespace

void SkipCutScene::spinWheels(bool spinning) {
  std::vector<WheelSpinner*> wheels;
  for (const auto& vehicle : jeep) {
    if (engine::GameObject* object = vehicle.get()) {
      object->getComponentsInChildren(wheels, true);
    }
  }
  for (WheelSpinner* wheel : wheels) {
    wheel->setEnabled(spinning);
  }
}

void SkipCutScene::OnEnable() {
  if (isCh4) {
    spinWheels(true);
  }
  // The stored progress, not the chosen level: a replay of level 5 gets its spawner at the end.
  if (isch5 && GameVariables::SceneNumberChapter1 == 5) {
    activate(FracspawnObj5);
  }
  if (engine::GameObject* button = skipbtn.get()) {
    if (auto* skip = button->getComponent<skipBtn>()) {
      skip->playable = myPlayable;
    }
  }
  Invoke("EnableBtn", skipBtnTime);
  if (isLasttimeLine) {
    engine::Log::info("its here now: isLasttimeLine");
    engine::GameObject* root = fpsMain.get();
    engine::GameObject* spawn = generalSpawnPoint.get();
    if (root != nullptr && spawn != nullptr) {
      engine::shooter::placePlayer(*root, spawn->transform());
    }
    PlayerStats::showComplitionDialouge = true;
  }
}

void SkipCutScene::EnableBtn() {
  activate(skipbtn);
}

void SkipCutScene::OnDisable() {
  // The button is shared by the scene's cutscenes: one that ended unskipped must not leave it
  // on screen, nor show it later when its delay runs out.
  CancelInvoke("EnableBtn");
  if (engine::GameObject* button = skipbtn.get()) {
    button->setActive(false);
  }
  if (isCh4) {
    spinWheels(false);
  }
  if (isch5 && GameVariables::Chapter1LevelNo == 5) {
    activate(FracspawnObj5);
  }
  if (isch6 && GameVariables::Chapter1LevelNo == 6) {
    activate(FracspawnObj6);
  }
}

}  // namespace game
