#include "campaign/next_level.h"

#include "campaign/scene_loads.h"
#include "common/game_requests.h"
#include "platform/engine/animation/animation_fields.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/object_table.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "state/game_variables.h"

namespace game {

void NextLevel::Start() {
  engine::Button* button = gameObject().getComponent<engine::Button>();
  if (button == nullptr) {
    engine::Log::error("NextLevel on " + gameObject().path() + " has no Button to listen to");
    return;
  }
  button->onClick().addListener([self = engine::Handle<NextLevel>(this)] {
    if (NextLevel* live = self.get()) {
      live->ChangeScene();
    }
  });
}

void NextLevel::ChangeScene() {
  if (isNextScene) {
    requestRewardedVideo();
    IncrementCheck();
    loadThroughTransition(scenes::kChapterScreen);
  }
  if (isPauseRestart) {
    requestInterstitial();
    loadThroughTransition(engine::Engine::current().scenes().activeBuildIndex());
  }
  if (isFailContinue) {
    requestRewardedVideo();
    loadThroughTransition(scenes::kMainMenu);
  }
  if (LevelComplitionBack) {
    requestRewardedVideo();
    IncrementCheck();
    loadThroughTransition(scenes::kChapterScreen);
  }
}

void NextLevel::IncrementCheck() {
  if (GameVariables::ChapterNumber == 1 &&
      GameVariables::Chapter1LevelNo >= GameVariables::SceneNumberChapter1) {
    GameVariables::SceneNumberChapter1 = GameVariables::SceneNumberChapter1 + 1;
    GameVariables::Chapter1LevelNo += 1;
  }
  if (GameVariables::ChapterNumber == 2 &&
      GameVariables::Chapter2LevelNo >= GameVariables::SceneNumberChapter2) {
    GameVariables::SceneNumberChapter2 = GameVariables::SceneNumberChapter2 + 1;
    GameVariables::Chapter2LevelNo += 1;
  }
}

ENGINE_DESCRIBE(NextLevel) {
  c.field(ENGINE_MEMBER(isNextScene))
      .field(ENGINE_MEMBER(isFailContinue))
      .field(ENGINE_MEMBER(isPauseRestart))
      .field(ENGINE_MEMBER(LevelComplitionBack))
      .operation(ENGINE_MEMBER(ChangeScene))
      .operation(ENGINE_MEMBER(IncrementCheck));
}

}  // namespace game
