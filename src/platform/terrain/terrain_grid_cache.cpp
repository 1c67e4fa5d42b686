/*
 * Looks a grid up by comparing whole settings and samples a new one on a miss, keeping the results
 * in one process-wide list built on first use.
 */
#include "platform/terrain/terrain_grid_cache.h"

#include <utility>

#include "platform/terrain/recently_used.h"

namespace engine::terrain {
namespace {

struct Entry {
  TerrainSettings settings;
  std::shared_ptr<const TerrainGrid> grid;
};

RecentlyUsed<Entry>& kept() {
  static RecentlyUsed<Entry> instance(TerrainGridCache::kKept);
  return instance;
}

}  // namespace

std::shared_ptr<const TerrainGrid> TerrainGridCache::get(const TerrainSettings& settings) {
  RecentlyUsed<Entry>& cache = kept();
  std::shared_ptr<const TerrainGrid> grid;
  if (cache.find([&](const Entry& e) { return e.settings == settings; },
                 [&](const Entry& e) { grid = e.grid; })) {
    return grid;
  }
  // Sampled outside the lock: a big grid takes milliseconds.
  grid = std::make_shared<const TerrainGrid>(settings);
  // Two threads that miss on the same settings at once each sample a grid; the two are equal, so
  // either serves its caller.
  cache.add(Entry{settings, grid});
  return grid;
}

}  // namespace engine::terrain
