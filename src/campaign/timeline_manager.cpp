/*
 * Polls the timeline every frame and acts on whether it is playing. While it plays, Update() holds
 * the interface and crosshair in their cutscene state and goes no further. Once it has stopped,
 * PlayerStats::showComplitionDialouge picks between opening the dialogue and handOver(), and both
 * switch TimeLineObj off. Awake() looks up the components first; those that are missing are
 * skipped wherever they are used.
 */
#include "campaign/timeline_manager.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/shooter/player_placement.h"
#include "state/game_variables.h"

namespace game {

ENGINE_DESCRIBE(TimelineManager) {
  c.field(ENGINE_MEMBER(fpsplayer))
      .field(ENGINE_MEMBER(FpsMain))
      .field(ENGINE_MEMBER(fpsCam))
      .field(ENGINE_MEMBER(Ui))
      .field(ENGINE_MEMBER(TimeLineObj))
      .field(ENGINE_MEMBER(UiMain))
      .field(ENGINE_MEMBER(spawnPoint))
      .field(ENGINE_MEMBER(ComplitionDialouge));
}

void TimelineManager::Awake() {
  // The time scale is global, so a value left from before would otherwise carry over into the
  // cutscene.
  engine::Time::setTimeScale(1);
  playable = gameObject().getComponent<engine::TimelinePlayer>();
  engine::GameObject* player = fpsplayer.get();
  fpsp = player != nullptr ? player->getComponent<engine::shooter::PlayerAvatar>() : nullptr;
  engine::GameObject* ui = Ui.get();
  uiAnimator_ = ui != nullptr ? ui->getComponent<engine::Animator>() : nullptr;
  anim_ = engine::Animator::parameterId("Anim");
}

void TimelineManager::setUiAnim(bool value) {
  if (engine::Animator* animator = uiAnimator_.get()) {
    animator->setBool(anim_, value);
  }
}

void TimelineManager::Update() {
  engine::shooter::PlayerAvatar* player = fpsp.get();
  const engine::TimelinePlayer* timeline = playable.get();
  if (timeline != nullptr && timeline->isPlaying()) {
    setUiAnim(true);
    if (player != nullptr && player->crosshairEnabled) {
      player->crosshairEnabled = false;
    }
    return;
  }
  // Tested only after the playing check above, so setting the flag during the cutscene does not
  // cut it short.
  if (PlayerStats::showComplitionDialouge) {
    engine::GameObject* dialogue = ComplitionDialouge.get();
    // With no dialogue, or with one already open, the flag stays set and the player is not handed
    // control.
    if (dialogue == nullptr || dialogue->activeInHierarchy()) {
      return;
    }
    engine::Log::info("Show Complition Dialouge is false timeline must be disable now");
    dialogue->setActive(true);
    // Uses up the request, so one setting of the flag opens the dialogue once.
    PlayerStats::showComplitionDialouge = false;
    if (engine::GameObject* timelineObject = TimeLineObj.get()) {
      timelineObject->setActive(false);
    }
    return;
  }
  handOver();
}

void TimelineManager::handOver() {
  engine::Log::info("Show Complition Dialouge is True timeline must be disable now");
  if (engine::shooter::PlayerAvatar* player = fpsp.get(); player && !player->crosshairEnabled) {
    player->crosshairEnabled = true;
  }
  engine::GameObject* root = FpsMain.get();
  engine::GameObject* spawn = spawnPoint.get();
  // Placement needs both ends. If either is missing the player stays put, and the camera and
  // interface are still restored below.
  if (root != nullptr && spawn != nullptr) {
    engine::shooter::placePlayer(*root, spawn->transform());
  }
  if (engine::GameObject* camera = fpsCam.get()) {
    camera->setActive(true);
  }
  if (engine::GameObject* timelineObject = TimeLineObj.get()) {
    timelineObject->setActive(false);
  }
  setUiAnim(false);
  if (engine::GameObject* ui = UiMain.get()) {
    ui->setActive(true);
  }
}

}  // namespace game
