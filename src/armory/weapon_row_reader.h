#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "armory/text_file_data.h"

namespace game {

// Reads the six values of one weapon data file into a catalogue row, in place, up to the first
// bad line; the values from there on keep what they held. A bad line (not a number, or a value a
// gun cannot use: negative, zero where the game divides by it, absurdly large), a seventh line,
// or a file that cannot be read gives one error line in the log; quoted lines are cut short.
class WeaponRowReader {
 public:
  using Values = std::array<float, TextFileData::RowData::kValueCount>;
  // More than six values of general notation ever need; only this much of a file is read.
  static constexpr std::size_t kMostBytesRead = 4096;
  // Longest piece of a bad line quoted in a message.
  static constexpr std::size_t kMostQuoted = 40;

  // `lines` gets the lines looked at (at most six), as FileHandling keeps them while loading.
  static void readFile(const std::filesystem::path& file, Values& values,
                       std::vector<std::string>& lines);
  // The same for text already read; `label` names it in messages. `complete` is false when the
  // text is only the start of a longer file.
  static void readText(std::string_view text, const std::string& label, bool complete,
                       Values& values, std::vector<std::string>& lines);
  // `line` as quoted in a message: at most kMostQuoted bytes, then "...".
  static std::string quoted(std::string_view line);
};

}  // namespace game
