// The weapon data reader on arbitrary file text.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "armory/weapon_row_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  const std::string_view input = fuzz::text(data, size);
  const bool complete = input.size() <= game::WeaponRowReader::kMostBytesRead;
  game::WeaponRowReader::Values values{1, 1, 1, 1, 1, 1};
  std::vector<std::string> lines;
  game::WeaponRowReader::readText(input.substr(0, game::WeaponRowReader::kMostBytesRead), "fuzz",
                                  complete, values, lines);
  for (const float value : values) {
    // Whatever was read must be a value a gun can use.
    if (!std::isfinite(value) || value < 0.0f) {
      std::abort();
    }
  }
  for (const engine::LogLine& line : engine::Log::lines()) {
    if (line.text.size() > 400) {
      std::abort();
    }
  }
  if (lines.size() > values.size()) {
    std::abort();
  }
  return 0;
}
