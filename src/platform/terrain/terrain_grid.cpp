/*
 * Samples a terrain's shape into vertices, normals, colours and triangles, all in the constructor,
 * and answers height and normal queries from the samples. Heights come first, because normals are
 * differences between neighbouring heights and colours need the slope from the normals. Queries go
 * through cellAt(), which finds the cell and the place within it, then use the plane of the
 * triangle there.
 */
#include "platform/terrain/terrain_grid.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine/math/mathf.h"

namespace engine::terrain {
namespace {

// Grids beyond this many cells a side would take seconds to build and draw; the cell size is
// raised to stay within it.
constexpr int kMaxCellsPerSide = 1024;

int cellCount(float length, float cellSize) {
  // The small slack keeps a quotient that rounding left just above a whole number, such as
  // 100.00001, from adding a cell. A cell size of zero or less gives one cell.
  const float wanted = cellSize > 0 ? std::ceil(length / cellSize - 1e-4f) : 1;
  // Capped as a float first, since converting a value beyond int's range is undefined.
  return std::clamp(static_cast<int>(std::min(wanted, 1e6f)), 1, kMaxCellsPerSide);
}

std::uint64_t nextSerial() {
  static std::atomic<std::uint64_t> serial{0};
  // Counts from 1, leaving 0 free for a Terrain that has no grid yet.
  return ++serial;
}

}  // namespace

// The cell size is derived from the counts, so whole cells fill the side: 5000 units at a wanted
// size of 1 become 1024 cells of about 4.88. It reads members initialised before it, so their
// declaration order matters.
TerrainGrid::TerrainGrid(const TerrainSettings& settings)
    : cellsX_(cellCount(settings.size.x, settings.cellSize)),
      cellsZ_(cellCount(settings.size.y, settings.cellSize)),
      size_{std::max(settings.size.x, 0.01f), std::max(settings.size.y, 0.01f)},
      cell_{size_.x / static_cast<float>(cellsX_), size_.y / static_cast<float>(cellsZ_)},
      serial_(nextSerial()) {
  const TerrainShape shape(settings);
  const int columns = cellsX_ + 1;
  const auto count = static_cast<std::size_t>(columns * (cellsZ_ + 1));
  positions_.reserve(count);
  heights_.reserve(count);
  for (int j = 0; j <= cellsZ_; ++j) {
    const float z = -size_.y * 0.5f + cell_.y * static_cast<float>(j);
    for (int i = 0; i <= cellsX_; ++i) {
      const float x = -size_.x * 0.5f + cell_.x * static_cast<float>(i);
      const float h = shape.height(x, z);
      positions_.push_back({x, h, z});
      heights_.push_back(h);
    }
  }
  const auto [low, high] =
      std::minmax_element(positions_.begin(), positions_.end(),
                          [](const Vector3& a, const Vector3& b) { return a.y < b.y; });
  minHeight_ = low->y;
  maxHeight_ = high->y;

  // Normals from the neighbours' heights, so they follow the ground smoothly across cells.
  normals_.reserve(count);
  colors_.reserve(count);
  for (int j = 0; j <= cellsZ_; ++j) {
    for (int i = 0; i <= cellsX_; ++i) {
      // At an edge the missing neighbour is replaced by the vertex itself, and the division below
      // uses the actual span of one cell instead of two.
      const int i0 = std::max(i - 1, 0);
      const int i1 = std::min(i + 1, cellsX_);
      const int j0 = std::max(j - 1, 0);
      const int j1 = std::min(j + 1, cellsZ_);
      const float dx = (sample(i1, j) - sample(i0, j)) / (cell_.x * static_cast<float>(i1 - i0));
      const float dz = (sample(i, j1) - sample(i, j0)) / (cell_.y * static_cast<float>(j1 - j0));
      const Vector3 normal = Vector3{-dx, 1, -dz}.normalized();
      normals_.push_back(normal);
      const Vector3& p = positions_[normals_.size() - 1];
      // The unit normal's y is the cosine of the slope, so level ground gives 0 degrees; the clamp
      // keeps rounding from pushing acos out of its domain.
      const float slope = std::acos(std::clamp(normal.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
      colors_.push_back(shape.color(p.x, p.z, p.y, slope));
    }
  }

  indices_.reserve(static_cast<std::size_t>(cellsX_ * cellsZ_ * 6));
  for (int j = 0; j < cellsZ_; ++j) {
    for (int i = 0; i < cellsX_; ++i) {
      const int a = j * columns + i;  // (i, j)
      const int b = a + 1;            // (i + 1, j)
      const int c = a + columns;      // (i, j + 1)
      const int d = c + 1;            // (i + 1, j + 1)
      indices_.insert(indices_.end(), {a, c, b, b, c, d});
    }
  }
}

TerrainGrid::Cell TerrainGrid::cellAt(float x, float z) const {
  const float u = std::clamp((x + size_.x * 0.5f) / cell_.x, 0.0f, static_cast<float>(cellsX_));
  const float v = std::clamp((z + size_.y * 0.5f) / cell_.y, 0.0f, static_cast<float>(cellsZ_));
  // A point on the far edge belongs to the last cell with a fraction of 1, so the corners at i + 1
  // and j + 1 always exist.
  const int i = std::min(static_cast<int>(u), cellsX_ - 1);
  const int j = std::min(static_cast<int>(v), cellsZ_ - 1);
  return {i, j, u - static_cast<float>(i), v - static_cast<float>(j)};
}

float TerrainGrid::heightAt(float x, float z) const {
  const auto [i, j, fx, fz] = cellAt(x, z);
  // The cell's diagonal runs from (i + 1, j) to (i, j + 1), as the triangles do.
  if (fx + fz <= 1) {
    const float h = sample(i, j);
    return h + (sample(i + 1, j) - h) * fx + (sample(i, j + 1) - h) * fz;
  }
  // Measured back from the far corner: at fx 0.75 and fz 0.5 the weights are 0.25 for (i, j + 1),
  // 0.5 for (i + 1, j) and 0.25 for the corner itself.
  const float h = sample(i + 1, j + 1);
  return h + (sample(i, j + 1) - h) * (1 - fx) + (sample(i + 1, j) - h) * (1 - fz);
}

// Gives the flat triangle's own normal, constant across it, unlike the smoothed vertex normals.
// Each half takes its differences along the two cell sides that its triangle has.
Vector3 TerrainGrid::normalAt(float x, float z) const {
  const auto [i, j, fx, fz] = cellAt(x, z);
  float dx = 0;
  float dz = 0;
  if (fx + fz <= 1) {
    dx = sample(i + 1, j) - sample(i, j);
    dz = sample(i, j + 1) - sample(i, j);
  } else {
    dx = sample(i + 1, j + 1) - sample(i, j + 1);
    dz = sample(i + 1, j + 1) - sample(i + 1, j);
  }
  return Vector3{-dx / cell_.x, 1, -dz / cell_.y}.normalized();
}

}  // namespace engine::terrain
