#pragma once

#include "platform/engine/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"
#include "platform/engine/timeline/timeline_player.h"
#include "platform/shooter/player_avatar.h"

namespace game {

// Watches a cutscene's timeline: while it plays the interface is hidden and the crosshair off;
// when it stops, control goes back to the player at the spawn point, or, after the level's last
// cutscene, the completion dialogue is shown.
class TimelineManager : public engine::Component {
 public:
  ENGINE_CLASS(TimelineManager);
  engine::Handle<engine::GameObject> fpsplayer;
  engine::Handle<engine::GameObject> FpsMain;
  engine::Handle<engine::GameObject> fpsCam;
  engine::Handle<engine::GameObject> Ui;
  engine::Handle<engine::GameObject> TimeLineObj;
  engine::Handle<engine::GameObject> UiMain;
  engine::Handle<engine::GameObject> spawnPoint;
  engine::Handle<engine::GameObject> ComplitionDialouge;

  engine::Handle<engine::shooter::PlayerAvatar> fpsp;
  engine::Handle<engine::TimelinePlayer> playable;

  void Awake() override;
  void Update() override;

 private:
  void setUiAnim(bool value);
  void handOver();

  engine::Handle<engine::Animator> uiAnimator_;
  int anim_ = -1;  // "Anim", resolved once
};

}  // namespace game
