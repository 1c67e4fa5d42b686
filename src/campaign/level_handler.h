#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"

namespace game {

// Turns a mission scene into the chosen level when the scene is entered: the level's enemy
// group and opening cutscene come on, the player goes to the spawn point and is healed.
class LevelHandler : public engine::Component {
 public:
  ENGINE_CLASS(LevelHandler);
  engine::Handle<engine::GameObject> fpsMainObj;
  engine::Handle<engine::GameObject> LastSceneSpPoint;
  engine::Handle<engine::GameObject> GeneralSpawnPoint;
  std::vector<engine::Handle<engine::GameObject>> enemies;
  std::vector<engine::Handle<engine::GameObject>> cutScenes;
  bool isCh1A = false;
  bool isCh1B = false;
  bool isCh2A = false;
  bool isCh2B = false;
  bool isCh2C = false;

  void OnEnable() override;

 private:
  void actOnSlot(int slot);
  void lastLevelOfChapter1A();
  void place(const engine::Handle<engine::GameObject>& spawnPoint);
  void activate(const std::vector<engine::Handle<engine::GameObject>>& list, int slot,
                const char* what);
};

}  // namespace game
