#pragma once

namespace game {

// Which mission scene serves a chapter's level, and starting the chosen level there:
//   chapter 1: levels 0-4 scene 4, 5-6 scene 5;
//   chapter 2: levels 0, 7, 8 scene 6, 1 scene 7, 2-6 scene 8.
// The armory's continue button starts the game through startChosenLevel().
class StartGameRule {
 public:
  static constexpr int kNoScene = -1;

  // The build index of the mission scene for `levelNo` of `chapter`; kNoScene outside the map.
  static int sceneFor(int chapter, int levelNo);
  // The mission scene of the stored "ChapterNumber" and that chapter's chosen level
  // (Chapter1LevelNo or Chapter2LevelNo); kNoScene outside the map.
  static int chosenScene();
  // Loads chosenScene() through the scene transition. Outside the map nothing loads (one log
  // line) and false is returned, so the caller's screen stays.
  static bool startChosenLevel();
};

}  // namespace game
