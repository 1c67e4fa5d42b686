#include "platform/terrain/terrain_grid_cache.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace engine::terrain {
namespace {

struct Entry {
  TerrainSettings settings;
  std::shared_ptr<const TerrainGrid> grid;
};

struct Kept {
  std::mutex mutex;
  // The last used first.
  std::vector<Entry> entries;
};

Kept& kept() {
  static Kept instance;
  return instance;
}

}  // namespace

std::shared_ptr<const TerrainGrid> TerrainGridCache::get(const TerrainSettings& settings) {
  Kept& cache = kept();
  {
    const std::lock_guard lock(cache.mutex);
    const auto found = std::find_if(cache.entries.begin(), cache.entries.end(),
                                    [&](const Entry& e) { return e.settings == settings; });
    if (found != cache.entries.end()) {
      std::rotate(cache.entries.begin(), found, found + 1);
      return cache.entries.front().grid;
    }
  }
  // Sampled outside the lock: a big grid takes milliseconds.
  auto grid = std::make_shared<const TerrainGrid>(settings);
  const std::lock_guard lock(cache.mutex);
  cache.entries.insert(cache.entries.begin(), Entry{settings, grid});
  if (cache.entries.size() > static_cast<std::size_t>(kKept)) {
    cache.entries.pop_back();
  }
  return grid;
}

}  // namespace engine::terrain
