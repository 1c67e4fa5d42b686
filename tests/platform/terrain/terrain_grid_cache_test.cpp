/*
 * Asks the terrain cache for grids and checks when it hands back a kept one and when it samples
 * anew. Grids are told apart by pointer and by serial number, which differs between two samplings
 * even if their heights agree. The cache outlives a single test, so each test uses seeds of its
 * own.
 */
#include "platform/terrain/terrain_grid_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine::terrain {
namespace {

// Settings no other test uses, so grids kept by earlier tests cannot answer for them.
TerrainSettings hillyGround(std::uint32_t seed) {
  TerrainSettings s;
  s.size = {40, 30};
  s.cellSize = 1;
  s.seed = 7000 + seed;
  s.amplitude = 3;
  s.hills = {{{5, 5}, 8, 6}};
  s.flats = {{{-10, 0}, {8, 6}, 0, 20, 1, 3, {}}};
  return s;
}

TEST(TerrainGridCacheTest, EqualSettingsShareOneGridThatMatchesAFreshSample) {
  const TerrainSettings settings = hillyGround(1);
  const auto first = TerrainGridCache::get(settings);
  // The settings are built a second time, so a match must come from their values and not from the
  // object passed in.
  const auto again = TerrainGridCache::get(hillyGround(1));
  EXPECT_EQ(first, again);
  const TerrainGrid fresh(settings);
  EXPECT_EQ(first->heights(), fresh.heights());
  EXPECT_EQ(first->colors(), fresh.colors());
  EXPECT_NE(first->serial(), fresh.serial());
}

TEST(TerrainGridCacheTest, AnyChangedSettingSamplesANewGrid) {
  const auto base = TerrainGridCache::get(hillyGround(2));
  std::vector<TerrainSettings> changed(6, hillyGround(2));
  // Each copy differs from the base in a single field, nested ones included, so a field left out
  // of the comparison would show up.
  changed[0].seed += 1;
  changed[1].hills[0].height = 7;
  changed[2].flats[0].color = {1, 0, 0, 1};
  changed[3].bands.push_back({});
  changed[4].size.x = 41;
  changed[5].colorNoise = 0;
  for (const TerrainSettings& s : changed) {
    const auto grid = TerrainGridCache::get(s);
    EXPECT_NE(grid, base);
    EXPECT_NE(grid->serial(), base->serial());
  }
}

TEST(TerrainGridCacheTest, KeepsOnlyTheLastUsedGrids) {
  const auto oldest = TerrainGridCache::get(hillyGround(3));
  const std::uint64_t serial = oldest->serial();
  const auto kept = TerrainGridCache::get(hillyGround(4));
  // Adds kKept - 1 new grids, which with grid 4 fill the cache, so grid 3 has to go. Had kKept
  // been 4, three new grids would do it.
  for (std::uint32_t i = 0; i + 1 < TerrainGridCache::kKept; ++i) {
    TerrainGridCache::get(hillyGround(10 + i));
    // Using a grid keeps it among the last.
    EXPECT_EQ(TerrainGridCache::get(hillyGround(4)), kept);
  }
  // A new serial shows that the grid was sampled again; the heights would be equal either way.
  EXPECT_NE(TerrainGridCache::get(hillyGround(3))->serial(), serial);
}

}  // namespace
}  // namespace engine::terrain
