#pragma once

#include <array>
#include <cstddef>

namespace game {

// The weapon catalogue in memory: one row of six values per gun, index = gun number.
class TextFileData {
 public:
  static constexpr std::size_t kRowCount = 7;

  // range, ammunition, damage, seconds between shots, impact force, rounds per clip
  class RowData {
   public:
    static constexpr std::size_t kRange = 0;
    static constexpr std::size_t kAmmunition = 1;
    static constexpr std::size_t kDamage = 2;
    static constexpr std::size_t kShotInterval = 3;
    static constexpr std::size_t kForce = 4;
    static constexpr std::size_t kClipSize = 5;
    static constexpr std::size_t kValueCount = 6;

    std::array<float, kValueCount> DataSet{};
  };

  // Fixed in size: loading fills the rows in place and never resizes them.
  std::array<RowData, kRowCount> FileNumber{};
};

}  // namespace game
