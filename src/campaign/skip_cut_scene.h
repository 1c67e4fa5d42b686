#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"

namespace game {

// A cutscene's own settings: when it starts, the vehicles it drives and the skip button shown
// after a delay; the level's last cutscene moves the player to the spawn point and leads to the
// completion dialogue; when it ends, the faction-war spawners of chapter 1 levels 5 and 6.
class SkipCutScene : public engine::Component {
 public:
  ENGINE_CLASS(SkipCutScene);
  engine::Handle<engine::GameObject> skipbtn;
  engine::Handle<engine::GameObject> myPlayable;
  float skipBtnTime = 0;
  std::vector<engine::Handle<engine::GameObject>> jeep;
  bool isCh4 = false;
  bool isch5 = false;
  bool isch6 = false;
  engine::Handle<engine::GameObject> FracspawnObj5;
  engine::Handle<engine::GameObject> FracspawnObj6;
  bool isLasttimeLine = false;
  engine::Handle<engine::GameObject> fpsMain;
  engine::Handle<engine::GameObject> generalSpawnPoint;

  void OnEnable() override;
  void OnDisable() override;
  void EnableBtn();

 private:
  void spinWheels(bool spinning);
};

}  // namespace game
