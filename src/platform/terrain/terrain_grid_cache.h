#pragma once

#include <memory>

#include "platform/terrain/terrain_grid.h"
#include "platform/terrain/terrain_shape.h"

namespace engine::terrain {

// The grids sampled last, by the settings they were sampled from: a mission place loaded again (a
// level restarted, the next level in the same place) takes its ground from here instead of from
// the noise. A grid depends on its settings alone and never changes, so one process may share it
// between engines and threads.
class TerrainGridCache {
 public:
  // How many grids are kept: the mission places a run moves between, a few megabytes each.
  static constexpr int kKept = 4;

  // The grid of `settings`, sampled now unless one of the last grids has the same settings.
  static std::shared_ptr<const TerrainGrid> get(const TerrainSettings& settings);
};

}  // namespace engine::terrain
