/*
 * Sets up the stored level when the scene's handler is enabled. Each isCh flag ties the scene to a
 * table of level numbers, and a level's position in that table is the slot used for both the enemy
 * groups and the cutscenes. OnEnable finds the slot, switches on that slot's objects and moves the
 * player to the spawn point. A level outside the table activates nothing for that flag.
 */
#include "campaign/level_handler.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "camera/main_camera_rig.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/player_placement.h"
#include "state/game_variables.h"

namespace game {

ENGINE_DESCRIBE(LevelHandler) {
  c.field(ENGINE_MEMBER(fpsMainObj))
      .field(ENGINE_MEMBER(LastSceneSpPoint))
      .field(ENGINE_MEMBER(GeneralSpawnPoint))
      .field(ENGINE_MEMBER(enemies))
      .field(ENGINE_MEMBER(cutScenes))
      .field(ENGINE_MEMBER(isCh1A))
      .field(ENGINE_MEMBER(isCh1B))
      .field(ENGINE_MEMBER(isCh2A))
      .field(ENGINE_MEMBER(isCh2B))
      .field(ENGINE_MEMBER(isCh2C));
}

namespace {

// The levels a scene's flag serves, in slot order.
constexpr std::array<int, 4> kCh1A{0, 1, 2, 3};  // level 4 has its own set-up
constexpr std::array<int, 2> kCh1B{5, 6};
// The order matters, not the number: levels 0, 7 and 8 use slots 0, 1 and 2 of the scene's lists.
constexpr std::array<int, 3> kCh2A{0, 7, 8};
constexpr std::array<int, 1> kCh2B{1};
constexpr std::array<int, 5> kCh2C{2, 3, 4, 5, 6};
constexpr int kCh1ALastLevel = 4;
// Slots 0 to 3 belong to the kCh1A levels, so the last level's group comes fifth in the enemies
// list.
constexpr int kCh1ALastGroup = 4;

int slotOf(std::span<const int> levels, int level) {
  for (std::size_t slot = 0; slot < levels.size(); ++slot) {
    if (levels[slot] == level) {
      return static_cast<int>(slot);
    }
  }
  // -1 means the level is not in this table; callers test for it before using the slot.
  return -1;
}

}  // namespace

void LevelHandler::OnEnable() {
  const int chapter1 = GameVariables::Chapter1LevelNo;
  const int chapter2 = GameVariables::Chapter2LevelNo;
  if (isCh1A) {
    // Tested before the table, as level 4 is not in kCh1A and would otherwise find no slot.
    if (chapter1 == kCh1ALastLevel) {
      lastLevelOfChapter1A();
    } else if (const int slot = slotOf(kCh1A, chapter1); slot >= 0) {
      actOnSlot(slot);
    }
  }
  if (isCh1B) {
    if (const int slot = slotOf(kCh1B, chapter1); slot >= 0) {
      actOnSlot(slot);
    }
  }
  if (isCh2A) {
    if (const int slot = slotOf(kCh2A, chapter2); slot >= 0) {
      actOnSlot(slot);
    }
  }
  if (isCh2B) {
    if (const int slot = slotOf(kCh2B, chapter2); slot >= 0) {
      actOnSlot(slot);
    }
  }
  if (isCh2C) {
    if (const int slot = slotOf(kCh2C, chapter2); slot >= 0) {
      actOnSlot(slot);
    }
  }
  // Runs whether or not a level matched, so the player starts with full health in each case.
  if (engine::shooter::PlayerAvatar* player = mainCameraPlayer()) {
    player->hitPoints = player->maximumHitPoints;
  }
}

void LevelHandler::activate(const std::vector<engine::Handle<engine::GameObject>>& list, int slot,
                            const char* what) {
  const auto index = static_cast<std::size_t>(slot);
  // A list shorter than its table is logged and skipped, so a missing cutscene does not stop the
  // enemies or the placement. An empty handle inside the list is passed over without a message.
  if (index >= list.size()) {
    engine::Log::warning("LevelHandler: no " + std::string(what) + " " + std::to_string(slot) +
                         " in this scene");
    return;
  }
  if (engine::GameObject* object = list[index].get()) {
    object->setActive(true);
  }
}

void LevelHandler::place(const engine::Handle<engine::GameObject>& spawnPoint) {
  engine::GameObject* player = fpsMainObj.get();
  engine::GameObject* spot = spawnPoint.get();
  // Both ends are needed; if either is missing the player stays where the scene put them.
  if (player != nullptr && spot != nullptr) {
    engine::shooter::placePlayer(*player, spot->transform());
  }
}

void LevelHandler::actOnSlot(int slot) {
  activate(enemies, slot, "enemy group");
  activate(cutScenes, slot, "cutscene");
  place(GeneralSpawnPoint);
}

// Unlike actOnSlot, this starts no cutscene and uses a spawn point of its own.
void LevelHandler::lastLevelOfChapter1A() {
  activate(enemies, kCh1ALastGroup, "enemy group");
  place(LastSceneSpPoint);
}

}  // namespace game
