#include "platform/engine/random.h"

namespace engine {

float Random::value() {
  // 24 bits fill a float's mantissa exactly, so 0 and 1 are both reachable.
  constexpr std::uint32_t kMax = (1u << 24) - 1;
  return static_cast<float>(generator_() >> 8) / static_cast<float>(kMax);
}

float Random::range(float min, float max) {
  return min + (max - min) * value();
}

int Random::range(int min, int max) {
  if (max <= min) {
    return min;
  }
  // Multiply-shift instead of a standard distribution, whose output differs between libraries:
  // the same seed gives the same run everywhere.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  const std::uint64_t pick = (static_cast<std::uint64_t>(generator_()) * span) >> 32;
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(pick));
}

}  // namespace engine
