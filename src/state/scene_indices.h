#pragma once

namespace game {

// The scenes by build index, for every module that loads one.
namespace scenes {
inline constexpr int kMainMenu = 1;
inline constexpr int kChapterScreen = 2;
inline constexpr int kArmory = 3;
// Chapter 1 level 0 starts here straight from the level screen.
inline constexpr int kFirstMission = 4;
}  // namespace scenes

}  // namespace game
