/*
 * Draws a sprite as a square of RGBA bytes, row by row, in its plain colour with the alpha cut to
 * its shape. The constructor does all the work. A null sprite or a size of 0 or less leaves
 * pixels_ empty, and callers test empty() before using the image.
 */
#include "services/share_picture.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"

namespace game {
namespace {

// Clamped before rounding so the result fits a byte: 0.5 gives 128 and 1.2 gives 255.
std::uint8_t channel(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Whether the pixel centre (x, y) lies inside the sprite's shape on a size x size square.
bool inside(const engine::Sprite& sprite, int size, int x, int y) {
  if (sprite.kind != engine::SpriteKind::Shape) {
    return true;
  }
  const float half = static_cast<float>(size) * 0.5f;
  // The added 0.5 measures from the pixel's centre: at size 192, x = 0 gives -95.5 and x = 191
  // gives 95.5, so the shape comes out symmetric.
  const float px = static_cast<float>(x) + 0.5f - half;
  const float py = static_cast<float>(y) + 0.5f - half;
  if (sprite.shape == engine::SpriteShape::Circle) {
    return px * px + py * py <= half * half;
  }
  // The corner radius is a share of the side: 0.25 of 192 is 48. dx and dy measure how far the
  // point lies beyond the inner box, and both exceed 0 only near a corner. At 0.5 the box shrinks
  // to a point and the shape is a circle.
  const float radius = std::clamp(sprite.cornerRadius, 0.0f, 0.5f) * static_cast<float>(size);
  const float dx = std::max(std::abs(px) - (half - radius), 0.0f);
  const float dy = std::max(std::abs(py) - (half - radius), 0.0f);
  return dx * dx + dy * dy <= radius * radius;
}

}  // namespace

SharePicture::SharePicture(const engine::SpriteRef& sprite, int size) : size_(size) {
  if (sprite == nullptr || size <= 0) {
    return;
  }
  if (sprite->kind == engine::SpriteKind::File) {
    engine::Log::warning("Icon " + sprite->name +
                         ": picture files are not drawn for shares; its colour stands in");
  }
  const engine::Color c = sprite->color;
  pixels_.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  std::size_t at = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const bool in = inside(*sprite, size, x, y);
      pixels_[at++] = channel(c.r);
      pixels_[at++] = channel(c.g);
      pixels_[at++] = channel(c.b);
      // Pixels outside keep the colour and lose only their alpha, so scaling the picture does not
      // mix a dark fringe into its edge.
      pixels_[at++] = in ? channel(c.a) : 0;
    }
  }
}

}  // namespace game
