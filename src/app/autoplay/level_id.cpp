/*
 * Converts between level text such as "1-3", a chapter and level pair, and a running place in the
 * campaign. A range has both ends parsed, then is walked by place, so it crosses from chapter 1
 * into chapter 2 without special handling.
 */
#include "app/autoplay/level_id.h"

#include <charconv>

namespace app::autoplay {
namespace {

std::optional<int> number(std::string_view text) {
  int value = 0;
  // A minus sign gets through here, so the caller rejects negative levels itself; a number too big
  // for int comes back empty.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<LevelId> LevelId::parse(std::string_view text) {
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) {
    return std::nullopt;
  }
  const std::optional<int> chapter = number(text.substr(0, dash));
  const std::optional<int> level = number(text.substr(dash + 1));
  // The chapter is checked before levelsIn, which takes whatever is not 1 for chapter 2.
  if (!chapter || !level || (*chapter != 1 && *chapter != 2) || *level < 0 ||
      *level >= levelsIn(*chapter)) {
    return std::nullopt;
  }
  return LevelId{*chapter, *level};
}

std::string LevelId::label() const {
  return std::to_string(chapter) + "-" + std::to_string(level);
}

int LevelId::missionScene() const {
  if (chapter == 1) {
    return level <= 4 ? 4 : 5;
  }
  if (level == 0 || level >= 7) {
    return 6;
  }
  return level == 1 ? 7 : 8;
}

// Undoes order(): place 6 is 1-6 and place 7 is 2-0.
LevelId LevelId::fromOrder(int order) {
  return order < kChapter1Levels ? LevelId{1, order} : LevelId{2, order - kChapter1Levels};
}

std::vector<LevelId> parseLevelRange(std::string_view text, std::string& error) {
  // Either "C-L" or "C-L-C-L": the second dash after the first level starts the last one.
  std::optional<LevelId> from;
  std::optional<LevelId> to;
  const std::size_t first = text.find('-');
  // In "1-0-2-8" this finds the dash at index 3, leaving "1-0" and "2-8".
  const std::size_t second = first == std::string_view::npos ? first : text.find('-', first + 1);
  if (second == std::string_view::npos) {
    from = to = LevelId::parse(text);
  } else {
    from = LevelId::parse(text.substr(0, second));
    to = LevelId::parse(text.substr(second + 1));
  }
  if (!from || !to) {
    error =
        "expected levels as CHAPTER-LEVEL or FROM-TO (1-0 to 1-6, 2-0 to 2-8, e.g. 1-0-2-8), "
        "found " +
        std::string(text);
    return {};
  }
  // Equal ends pass and give a single level.
  if (to->order() < from->order()) {
    error = "expected the last level " + to->label() + " to come after the first " + from->label();
    return {};
  }
  std::vector<LevelId> levels;
  for (int order = from->order(); order <= to->order(); ++order) {
    levels.push_back(LevelId::fromOrder(order));
  }
  return levels;
}

std::vector<LevelId> wholeCampaign() {
  std::string unused;
  return parseLevelRange("1-0-2-8", unused);
}

}  // namespace app::autoplay
