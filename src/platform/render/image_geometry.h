#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/engine/math/vector.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/sprite.h"

namespace engine::render {

// A convex polygon, corners counter-clockwise in screen pixels (y up).
using Polygon = std::vector<Vector2>;

// What an image covers of its rect: up to two convex pieces (a radial fill past half a turn takes
// two). The buffers are kept from one image to the next.
class ImageGeometry {
 public:
  // The outline of the image's shape in `rect`: the rect itself, the ellipse inside it (a circle
  // sprite), or the rect with rounded corners (a rounded sprite; radius as a fraction of the
  // shorter side, at most half of it).
  void shape(const Rect& rect, const Sprite* sprite);
  // Cuts the shape down to what the fill shows; a fill amount of 0 shows nothing.
  void fill(const Rect& rect, FillMethod method, float amount, int origin, bool clockwise);

  std::span<const Polygon> pieces() const {
    return std::span<const Polygon>(pieces_.data(), count_);
  }

 private:
  void clip(Polygon& polygon, Vector2 normal, float offset);

  std::array<Polygon, 2> pieces_;
  std::size_t count_ = 0;
  Polygon scratch_;
};

// The rect a picture of `pictureSize` takes inside `rect` at its own aspect ratio, centred.
Rect fitAspect(const Rect& rect, Vector2 pictureSize);

}  // namespace engine::render
