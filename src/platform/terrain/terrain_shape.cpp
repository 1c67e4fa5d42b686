/*
 * Computes the height and colour of the ground at a point from the settings alone. Height is built
 * in layers: noise, hills and the rim make the natural ground, then each flat area pulls the
 * result towards its own level in list order. Colour starts from a band, is painted over by the
 * flat areas through the same weights as the height, and ends with a brightness jitter. The
 * settings are held by reference, so they must outlive the shape, and their flats must not change,
 * because turns_ is indexed in step with them.
 */
#include "platform/terrain/terrain_shape.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/math/mathf.h"

namespace engine::terrain {
namespace {

std::uint32_t mix(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

// A repeatable value in [-1, 1] for a lattice point.
float lattice(int x, int z, std::uint32_t seed) {
  const std::uint32_t h = mix(static_cast<std::uint32_t>(x) * 0x9e3779b1u ^
                              mix(static_cast<std::uint32_t>(z) * 0x85ebca77u ^ seed));
  // The top 24 bits fit a float exactly: 0 gives -1, 0x800000 gives 0 and 0xffffff gives just
  // under 1.
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

// Smooth in value and slope at the lattice lines, so the ground has no creases.
float fade(float t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}

float smooth(float t) {
  t = Mathf::Clamp01(t);
  return t * t * (3 - 2 * t);
}

float valueNoise(float x, float z, std::uint32_t seed) {
  // Floor, not a plain cast: -0.3 belongs to cell -1 at fraction 0.7, while truncation would put
  // it in cell 0 with a negative fraction.
  const float fx = std::floor(x);
  const float fz = std::floor(z);
  const int ix = static_cast<int>(fx);
  const int iz = static_cast<int>(fz);
  const float tx = fade(x - fx);
  const float tz = fade(z - fz);
  const float a = Mathf::Lerp(lattice(ix, iz, seed), lattice(ix + 1, iz, seed), tx);
  const float b = Mathf::Lerp(lattice(ix, iz + 1, seed), lattice(ix + 1, iz + 1, seed), tx);
  return Mathf::Lerp(a, b, tz);
}

}  // namespace

TerrainShape::TerrainShape(const TerrainSettings& settings) : s_(settings) {
  turns_.reserve(s_.flats.size());
  for (const TerrainFlat& flat : s_.flats) {
    const float angle = flat.angle * Mathf::Deg2Rad;
    turns_.push_back({std::cos(angle), std::sin(angle)});
  }
}

float TerrainShape::noise(float x, float z) const {
  // Written as !(x > 0) so that a NaN scale is turned away too, before the division below.
  if (s_.amplitude == 0 || !(s_.noiseScale > 0)) {
    return 0;
  }
  float sum = 0;
  float weight = 1;
  float total = 0;
  float frequency = 1 / s_.noiseScale;
  for (int octave = 0; octave < std::max(1, s_.octaves); ++octave) {
    // Each octave has its own seed; with a shared one, all octaves would repeat the same lattice
    // values around the origin.
    sum += weight * valueNoise(x * frequency, z * frequency,
                               s_.seed + static_cast<std::uint32_t>(octave) * 7919u);
    total += weight;
    weight *= 0.5f;
    frequency *= 2;
  }
  // Dividing by the summed weights (1 + 0.5 + 0.25 + 0.125 = 1.875 for four octaves) keeps the
  // result within [-1, 1], so amplitude stays the limit whatever the octave count.
  return sum / total;
}

float TerrainShape::naturalHeight(float x, float z) const {
  float h = s_.amplitude * noise(x, z);
  for (const TerrainHill& hill : s_.hills) {
    if (!(hill.radius > 0)) {
      continue;
    }
    const float dx = x - hill.center.x;
    const float dz = z - hill.center.y;
    const float d = std::sqrt(dx * dx + dz * dz) / hill.radius;
    if (d < 1) {
      // Half a cosine wave: the full height at the centre, half of it at d = 0.5 and nothing at d
      // = 1, level at both ends so the rim of the hill leaves no crease.
      h += hill.height * 0.5f * (1 + std::cos(d * Mathf::PI));
    }
  }
  if (s_.borderWidth > 0 && s_.borderHeight != 0) {
    // Distance to the nearest side, negative outside the rectangle. The rim is at full height on
    // the side itself and gone borderWidth inside it; smooth clamps, so points beyond the side
    // stay at full height.
    const float edge = std::min(s_.size.x * 0.5f - std::abs(x), s_.size.y * 0.5f - std::abs(z));
    h += s_.borderHeight * smooth(1 - edge / s_.borderWidth);
  }
  return h;
}

float TerrainShape::flatWeight(std::size_t index, float x, float z) const {
  const TerrainFlat& flat = s_.flats[index];
  const float dx = x - flat.center.x;
  const float dz = z - flat.center.y;
  float outside = 0;
  if (flat.radius > 0) {
    outside = std::max(std::sqrt(dx * dx + dz * dz) - flat.radius, 0.0f);
  } else {
    const float c = turns_[index].x;
    const float s = turns_[index].y;
    // Into the rectangle's own axes (a positive angle turns it clockwise seen from above).
    const float u = dx * c - dz * s;
    const float v = dx * s + dz * c;
    const float ou = std::max(std::abs(u) - flat.size.x * 0.5f, 0.0f);
    const float ov = std::max(std::abs(v) - flat.size.y * 0.5f, 0.0f);
    outside = std::sqrt(ou * ou + ov * ov);
  }
  if (outside <= 0) {
    return 1;
  }
  // With a blend of 4, a point 2 outside gets 1 - smooth(0.5) = 0.5. A blend of 0 cuts off sharply
  // and avoids the division.
  return flat.blend > 0 ? 1 - smooth(outside / flat.blend) : 0;
}

float TerrainShape::height(float x, float z) const {
  float h = naturalHeight(x, z);
  for (std::size_t i = 0; i < s_.flats.size(); ++i) {
    const float w = flatWeight(i, x, z);
    if (w > 0) {
      // Starts from the height left by the earlier flats: 6 pulled towards 2 at weight 0.5 gives
      // 4. Weight 1 replaces it outright, which is why the later flat wins.
      h += (s_.flats[i].height - h) * w;
    }
  }
  return h;
}

Color TerrainShape::color(float x, float z, float height, float slope) const {
  Color c = s_.color;
  for (const TerrainBand& band : s_.bands) {
    if (height >= band.minHeight && height < band.maxHeight && slope >= band.minSlope &&
        slope <= band.maxSlope) {
      c = band.color;
      break;
    }
  }
  for (std::size_t i = 0; i < s_.flats.size(); ++i) {
    const TerrainFlat& flat = s_.flats[i];
    if (flat.color.a > 0) {
      const float w = flatWeight(i, x, z) * flat.color.a;
      if (w > 0) {
        c = Color::Lerp(c, Color{flat.color.r, flat.color.g, flat.color.b, 1}, w);
      }
    }
  }
  if (s_.colorNoise > 0) {
    // The altered seed keeps the brightness pattern from following the first octave of the height
    // noise.
    const float jitter = 1 + s_.colorNoise * valueNoise(x * 0.7f, z * 0.7f, s_.seed ^ 0x5bd1e995u);
    c = Color{Mathf::Clamp01(c.r * jitter), Mathf::Clamp01(c.g * jitter),
              Mathf::Clamp01(c.b * jitter), 1};
  }
  c.a = 1;
  return c;
}

}  // namespace engine::terrain
