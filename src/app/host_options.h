#pragma once

#include <cstdint>
#include <filesystem>

namespace app {

// How the game is set up: folders and the random seed.
struct HostOptions {
  // A fixed default, so that two runs with the same options are the same run.
  static constexpr std::uint32_t kDefaultSeed = 5489u;

  std::filesystem::path dataDir;  // empty: the data folder found beside the executable
  std::filesystem::path saveDir;  // empty: the user's data folder
  std::uint32_t seed = kDefaultSeed;
};

}  // namespace app
