#pragma once

namespace game {

// The scenes by build index.
namespace scenes {
inline constexpr int kMainMenu = 1;
inline constexpr int kChapterScreen = 2;
inline constexpr int kArmory = 3;
// Chapter 1 level 0 starts here straight from the level screen.
inline constexpr int kFirstMission = 4;
}  // namespace scenes

// Behind the loading screen, ignored while another transition runs.
void loadThroughTransition(int buildIndex);
// At once, without the loading screen; takes effect at the start of the next frame.
void loadDirect(int buildIndex);

}  // namespace game
