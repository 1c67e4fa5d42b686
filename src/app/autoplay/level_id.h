#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::autoplay {

// A level of the campaign: chapter 1 (levels 0 to 6) or chapter 2 (levels 0 to 8).
struct LevelId {
  int chapter = 1;
  int level = 0;

  static constexpr int kChapter1Levels = 7;
  static constexpr int kChapter2Levels = 9;

  static int levelsIn(int chapter) { return chapter == 1 ? kChapter1Levels : kChapter2Levels; }
  // "1-0" for chapter 1 level 0; empty for anything else.
  static std::optional<LevelId> parse(std::string_view text);
  std::string label() const;
  // The mission scene that serves the level.
  int missionScene() const;
  // Place in the campaign, 0 to 15.
  int order() const { return chapter == 1 ? level : kChapter1Levels + level; }
  static LevelId fromOrder(int order);

  bool operator==(const LevelId&) const = default;
};

// "FROM-TO" as "1-0-2-8", or one level "1-3"; the levels in campaign order, or empty with
// `error` saying why.
std::vector<LevelId> parseLevelRange(std::string_view text, std::string& error);
std::vector<LevelId> wholeCampaign();

}  // namespace app::autoplay
