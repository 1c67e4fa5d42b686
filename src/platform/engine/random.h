#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The engine's one seedable generator.
class Random {
 public:
  explicit Random(std::uint32_t seed = 5489u) : generator_(seed) {}
  void seed(std::uint32_t seed) { generator_.seed(seed); }

  // In [0, 1], both ends possible.
  float value();
  // In [min, max], both ends possible.
  float range(float min, float max);
  // In [min, max); `min` when the range is empty.
  int range(int min, int max);

 private:
  std::mt19937 generator_;
};

}  // namespace engine
