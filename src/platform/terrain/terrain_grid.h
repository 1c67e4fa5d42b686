#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math/vector.h"
#include "platform/terrain/terrain_shape.h"

namespace engine::terrain {

// The terrain sampled on a regular grid, in the terrain's local space: what is drawn, what the
// collider holds and what the navigation mesh is built from. Between samples the ground is the
// plane of the cell's triangle, so heightAt() is the drawn and collided surface exactly.
class TerrainGrid {
 public:
  // A terrain of at least one cell each way; cells are as near `cellSize` as divides the size.
  explicit TerrainGrid(const TerrainSettings& settings);

  int cellsX() const { return cellsX_; }
  int cellsZ() const { return cellsZ_; }
  Vector2 size() const { return size_; }
  Vector2 cellSize() const { return cell_; }
  // Vertex (i, j) is at index j * (cellsX + 1) + i, i along X from -size.x / 2.
  const std::vector<Vector3>& positions() const { return positions_; }
  // The positions' heights alone, in the same order.
  const std::vector<float>& heights() const { return heights_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Color>& colors() const { return colors_; }
  // Two triangles per cell, wound so (b - a) x (c - a) points up.
  const std::vector<int>& indices() const { return indices_; }

  // The surface height at a local point; points beyond the edge take the edge's height.
  float heightAt(float x, float z) const;
  // The surface's upward normal there.
  Vector3 normalAt(float x, float z) const;
  float minHeight() const { return minHeight_; }
  float maxHeight() const { return maxHeight_; }
  // Different for every grid built in this process, so a drawn copy knows when it is stale.
  std::uint64_t serial() const { return serial_; }

 private:
  struct Cell {
    int i, j;
    float fx, fz;
  };
  Cell cellAt(float x, float z) const;
  float sample(int i, int j) const {
    return positions_[static_cast<std::size_t>(j * (cellsX_ + 1) + i)].y;
  }

  int cellsX_ = 1;
  int cellsZ_ = 1;
  Vector2 size_;
  Vector2 cell_;
  std::vector<Vector3> positions_;
  std::vector<float> heights_;
  std::vector<Vector3> normals_;
  std::vector<Color> colors_;
  std::vector<int> indices_;
  float minHeight_ = 0;
  float maxHeight_ = 0;
  std::uint64_t serial_ = 0;
};

}  // namespace engine::terrain
