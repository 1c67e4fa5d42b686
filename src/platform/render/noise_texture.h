#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/gl.h"

namespace engine::render {

// A square of smooth value noise that tiles seamlessly: the grain the mesh shader paints ground,
// walls and cloth with. Made from a fixed seed, so every run looks the same.
class NoiseTexture {
 public:
  static constexpr int kSize = 256;
  // Lattice cells across the square, of the coarse layer; the fine layer has twice as many.
  static constexpr int kCells = 16;

  // The texels, row by row, 0 to 255.
  static std::vector<std::uint8_t> texels();

  NoiseTexture() = default;
  ~NoiseTexture();
  NoiseTexture(const NoiseTexture&) = delete;
  NoiseTexture& operator=(const NoiseTexture&) = delete;

  // Needs a current GL context.
  void create();
  GLuint id() const { return texture_; }

 private:
  GLuint texture_ = 0;
};

}  // namespace engine::render
