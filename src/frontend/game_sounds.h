#pragma once

#include <string_view>

namespace game {

// The game's sound effects and music tracks, synthesised in code and added to the engine's clips
// under these names, so that scene files name them like any other clip.
struct GameSounds {
  static constexpr std::string_view kPurchase = "sfx_purchase";
  static constexpr std::string_view kWarning = "sfx_warning";
  static constexpr std::string_view kPopUpOpen = "sfx_popup_open";
  static constexpr std::string_view kPopUpClose = "sfx_popup_close";
  static constexpr std::string_view kClick = "sfx_click";
  static constexpr std::string_view kGameStart = "sfx_game_start";
  static constexpr std::string_view kChapterHopper = "sfx_chapter_hopper";
  static constexpr std::string_view kLevelHopper = "sfx_level_hopper";
  static constexpr std::string_view kReload = "sfx_reload";
  static constexpr std::string_view kMarchMusic = "music_march";
  static constexpr std::string_view kPursuitMusic = "music_pursuit";
  static constexpr std::string_view kWindAmbience = "ambience_wind";

  static constexpr int kSampleRate = 22050;

  // Adds every clip to the running engine's clips (made once per process).
  static void add();
};

}  // namespace game
