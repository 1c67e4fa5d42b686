/*
 * Turns the stored chapter and level into a scene index and loads it. sceneFor() is the pure
 * mapping, chosenScene() feeds it the stored choice, and startChosenLevel() acts on the result or
 * reports failure.
 */
#include "campaign/start_game_rule.h"

#include <string>

#include "campaign/scene_loads.h"
#include "platform/engine/log.h"
#include "state/game_variables.h"

namespace game {
namespace {

// The chosen level of the stored chapter; chapter 1's for any chapter but 2.
int chosenLevel(int chapter) {
  return chapter == 2 ? GameVariables::Chapter2LevelNo : GameVariables::Chapter1LevelNo;
}

}  // namespace

int StartGameRule::sceneFor(int chapter, int levelNo) {
  if (chapter == 1) {
    // Both ends belong to the range: level 4 still gives scene 4, while level 5 falls through to
    // the next test and gives scene 5.
    if (levelNo >= 0 && levelNo <= 4) {
      return 4;
    }
    if (levelNo == 5 || levelNo == 6) {
      return 5;
    }
  } else if (chapter == 2) {
    if (levelNo == 0 || levelNo == 7 || levelNo == 8) {
      return 6;
    }
    if (levelNo == 1) {
      return 7;
    }
    if (levelNo >= 2 && levelNo <= 6) {
      return 8;
    }
  }
  // Reached by an unknown chapter and by a level outside its chapter's ranges, such as chapter 1
  // level 7 or a negative number.
  return kNoScene;
}

int StartGameRule::chosenScene() {
  const int chapter = GameVariables::ChapterNumber;
  return sceneFor(chapter, chosenLevel(chapter));
}

bool StartGameRule::startChosenLevel() {
  const int scene = chosenScene();
  if (scene == kNoScene) {
    const int chapter = GameVariables::ChapterNumber;
    engine::Log::warning("Start game: chapter " + std::to_string(chapter) + " level " +
                         std::to_string(chosenLevel(chapter)) +
                         " has no mission scene; nothing loaded");
    return false;
  }
  loadThroughTransition(scene);
  return true;
}

}  // namespace game
