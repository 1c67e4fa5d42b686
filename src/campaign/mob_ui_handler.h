#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"

namespace engine {
class GameObject;
}

namespace engine::shooter {
class PlayerAvatar;
}

namespace game {

// The in-game pause button: pauses the game at time scale 0 and shows the pause panel, and on the
// next press resumes at the time scale that was in force before.
class MobUiHandler : public engine::Component {
 public:
  ENGINE_CLASS(MobUiHandler);
  engine::Handle<engine::GameObject> playerObj;
  engine::Handle<engine::GameObject> PausePanel;
  // The PlayerAvatar of playerObj, fetched when the scene starts.
  engine::Handle<engine::shooter::PlayerAvatar> AvatarComponent;

  void Start() override;
  void PauseBtn();

 private:
  // Kept here when the scene gives no player, so that a resume still restores the speed.
  float savedTimeScale_ = 1;
};

}  // namespace game
