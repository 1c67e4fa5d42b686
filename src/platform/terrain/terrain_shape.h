#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math/vector.h"

namespace engine::terrain {

// A round rise (or, with a negative height, a valley) that falls off smoothly to nothing at its
// radius. Positions are in the terrain's local XZ plane.
struct TerrainHill {
  Vector2 center;
  float radius = 10;
  float height = 5;

  bool operator==(const TerrainHill&) const = default;
};

// Ground held level at `height`: a circle when `radius` is above 0, else a rectangle of `size`
// turned `angle` degrees about the vertical. Around it the ground blends back to its own shape
// over `blend` metres, with no step. A colour with alpha above 0 paints it (a road, a yard).
struct TerrainFlat {
  Vector2 center;
  Vector2 size{10, 10};
  float radius = 0;
  float angle = 0;
  float height = 0;
  float blend = 4;
  Color color{0, 0, 0, 0};

  bool operator==(const TerrainFlat&) const = default;
};

// A ground colour for heights in [minHeight, maxHeight) and slopes (degrees) in
// [minSlope, maxSlope].
struct TerrainBand {
  Color color;
  float minHeight = -1e9f;
  float maxHeight = 1e9f;
  float minSlope = 0;
  float maxSlope = 90;

  bool operator==(const TerrainBand&) const = default;
};

// What ground with height is made of: a rectangle of `size` centred on the origin, rolling noise
// of `amplitude` metres with features about `noiseScale` across, hills and valleys, a raised rim,
// then the flat areas in order (a later one wins where two meet).
struct TerrainSettings {
  Vector2 size{100, 100};
  float cellSize = 2;
  std::uint32_t seed = 1;
  float amplitude = 0;
  float noiseScale = 40;
  int octaves = 4;
  std::vector<TerrainHill> hills;
  std::vector<TerrainFlat> flats;
  float borderWidth = 0;
  float borderHeight = 0;
  Color color{0.43f, 0.5f, 0.31f, 1};
  // The first band that holds a point colours it; none leaves `color`.
  std::vector<TerrainBand> bands;
  // Brightness varies by up to this share from point to point, so large areas do not look flat.
  float colorNoise = 0.04f;

  bool operator==(const TerrainSettings&) const = default;
};

// The height function of a terrain: every sample of the drawn mesh, the collider and the
// navigation geometry comes from here.
class TerrainShape {
 public:
  explicit TerrainShape(const TerrainSettings& settings);

  // Height at a local point, before the flat areas; then with them.
  float naturalHeight(float x, float z) const;
  float height(float x, float z) const;
  // How much the flat area `index` holds the point: 1 inside it, 0 beyond its blend.
  float flatWeight(std::size_t index, float x, float z) const;
  // The colour of a point at `height` with a surface `slope` degrees steep.
  Color color(float x, float z, float height, float slope) const;

 private:
  float noise(float x, float z) const;

  const TerrainSettings& s_;
  // Each flat area's turn as (cos, sin), worked out once.
  std::vector<Vector2> turns_;
};

}  // namespace engine::terrain
