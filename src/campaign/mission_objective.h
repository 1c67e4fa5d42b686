#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/text.h"

namespace game {

// The goal the player is told, set when the level group or story beat holding it is switched
// on. The "new objective" banner is shown once the line is on screen (after an opening
// cutscene, when the in-game interface comes up) and hides itself after announceSeconds.
class MissionObjective : public engine::Component {
 public:
  ENGINE_CLASS(MissionObjective);
  // The text, and where it is shown: the HUD's objective line first, then any others (the
  // pause panel's).
  std::string objective;
  std::vector<engine::Handle<engine::Text>> objectiveTexts;
  // Shown beside the line while the goal is new; may be empty.
  engine::Handle<engine::GameObject> announce;
  float announceSeconds = 3;

  void OnEnable() override;
  void Update() override;

 private:
  enum class Banner : unsigned char { Idle, Waiting, Showing };
  Banner banner_ = Banner::Idle;
  float hideAt_ = 0;
};

}  // namespace game
