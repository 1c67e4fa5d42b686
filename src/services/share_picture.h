#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/png.h"
#include "platform/engine/ui/sprite.h"

namespace game {

// A sprite drawn into pixels, so that a share can carry the game's icon as a picture file.
class SharePicture {
 public:
  static constexpr int kSize = 192;

  // Null sprites give an empty picture.
  explicit SharePicture(const engine::SpriteRef& sprite, int size = kSize);

  bool empty() const { return pixels_.empty(); }
  engine::RgbaImage image() const { return {size_, size_, pixels_}; }

 private:
  int size_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace game
