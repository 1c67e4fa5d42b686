/*
 * Computes a tiling grey picture on the CPU and hands it to GL as a single-channel texture with
 * mipmaps. Two random lattices, one twice as fine as the other, are drawn from one generator
 * state, then each texel blends both. Filling the coarse lattice first matters: swapping the two
 * calls would change the picture.
 */
#include "platform/render/noise_texture.h"

#include <array>
#include <cmath>

namespace engine::render {
namespace {

// One layer: random heights on a lattice of `cells` by `cells` that wraps around, blended
// smoothly in between.
float layer(const std::vector<float>& lattice, int cells, float x, float y) {
  const float fx = x * static_cast<float>(cells);
  const float fy = y * static_cast<float>(cells);
  const int x0 = static_cast<int>(std::floor(fx));
  const int y0 = static_cast<int>(std::floor(fy));
  // Indices wrap in both directions: with 16 cells, the right neighbour of column 15 is column 0,
  // which makes the edges match; -1 would give 15.
  const auto at = [&](int i, int j) {
    return lattice[static_cast<std::size_t>(((j % cells + cells) % cells) * cells +
                                            (i % cells + cells) % cells)];
  };
  // The curve is flat at 0 and 1, so no crease shows where cells meet; 0.25 becomes about 0.156.
  const auto smooth = [](float t) { return t * t * (3 - 2 * t); };
  const float tx = smooth(fx - static_cast<float>(x0));
  const float ty = smooth(fy - static_cast<float>(y0));
  const float bottom = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
  const float top = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
  return bottom + (top - bottom) * ty;
}

std::vector<float> lattice(int cells, std::uint32_t& state) {
  std::vector<float> values(static_cast<std::size_t>(cells * cells));
  for (float& v : values) {
    // A linear congruential step is plenty for a picture.
    state = state * 1664525u + 1013904223u;
    // Keeps the upper 24 bits, which a float holds exactly, so the result is at least 0 and below
    // 1.
    v = static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
  return values;
}

}  // namespace

std::vector<std::uint8_t> NoiseTexture::texels() {
  std::uint32_t state = 0x2545F491u;
  const std::vector<float> coarse = lattice(kCells, state);
  const std::vector<float> fine = lattice(kCells * 2, state);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(kSize * kSize));
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / kSize;
      const float v = (static_cast<float>(y) + 0.5f) / kSize;
      // The weights add up to 1, so the blend stays within 0 to 1 and the scaled value fits a
      // byte.
      const float value = layer(coarse, kCells, u, v) * 0.7f + layer(fine, kCells * 2, u, v) * 0.3f;
      out[static_cast<std::size_t>(y * kSize + x)] =
          static_cast<std::uint8_t>(std::lround(value * 255));
    }
  }
  return out;
}

NoiseTexture::~NoiseTexture() {
  if (texture_ != 0) {
    glDeleteTextures(1, &texture_);
  }
}

void NoiseTexture::create() {
  const std::vector<std::uint8_t> data = texels();
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Rows are packed without padding; the default alignment of 4 would misread them if kSize were
  // not a multiple of 4. The setting stays in the context afterwards.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, data.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine::render
