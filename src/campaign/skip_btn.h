#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"
#include "platform/engine/timeline/timeline_player.h"

namespace game {

// The cutscene's skip button: jumps to the last 3 seconds of the cutscene and hides itself.
class skipBtn : public engine::Component {
 public:
  ENGINE_CLASS(skipBtn);
  static constexpr double kSecondsLeft = 3;

  engine::Handle<engine::GameObject> playable;
  bool isLastLevel = false;
  engine::Handle<engine::GameObject> LevelComplition;
  engine::Handle<engine::TimelinePlayer> cineEffect;

  void Start() override;
  void StopCineEffect();
};

}  // namespace game
