#include "platform/render/image_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/math/mathf.h"

namespace engine::render {
namespace {

constexpr int kEllipseSegments = 48;
constexpr int kCornerSegments = 8;
// Squared pixels under which two corners of a shape count as one.
constexpr float kSamePoint = 1e-6f;

Vector2 direction(float degrees) {
  const float radians = degrees * Mathf::Deg2Rad;
  return {std::cos(radians), std::sin(radians)};
}

// Where a radial fill starts: from the bottom, right, top or left of the centre.
float originAngle(int origin) {
  switch (origin) {
    case 1:
      return 0;
    case 2:
      return 90;
    case 3:
      return 180;
    default:
      return -90;
  }
}

}  // namespace

void ImageGeometry::shape(const Rect& rect, const Sprite* sprite) {
  count_ = 1;
  Polygon& out = pieces_[0];
  out.clear();
  if (sprite != nullptr && sprite->kind == SpriteKind::Shape &&
      sprite->shape == SpriteShape::Circle) {
    const Vector2 center = rect.center();
    for (int i = 0; i < kEllipseSegments; ++i) {
      const Vector2 d = direction(360.0f * static_cast<float>(i) / kEllipseSegments);
      out.push_back({center.x + d.x * rect.width * 0.5f, center.y + d.y * rect.height * 0.5f});
    }
    return;
  }
  const float radius =
      sprite != nullptr && sprite->kind == SpriteKind::Shape
          ? Mathf::Clamp(sprite->cornerRadius, 0.0f, 0.5f) * std::min(rect.width, rect.height)
          : 0.0f;
  if (radius <= 0) {
    out.insert(out.end(),
               {rect.min(), {rect.xMax(), rect.yMin()}, rect.max(), {rect.xMin(), rect.yMax()}});
    return;
  }
  // Corner centres counter-clockwise from the lower right, each with the quarter turn it draws.
  const Vector2 corners[] = {{rect.xMax() - radius, rect.yMin() + radius},
                             {rect.xMax() - radius, rect.yMax() - radius},
                             {rect.xMin() + radius, rect.yMax() - radius},
                             {rect.xMin() + radius, rect.yMin() + radius}};
  // Where the radius is half the side, neighbouring corners meet in one point: it is kept once,
  // since a repeated corner gives the draw list's smoothed edge a zero-length side.
  for (int c = 0; c < 4; ++c) {
    const float start = -90.0f + 90.0f * static_cast<float>(c);
    for (int i = 0; i <= kCornerSegments; ++i) {
      const Vector2 p =
          corners[c] + direction(start + 90.0f * static_cast<float>(i) / kCornerSegments) * radius;
      if (out.empty() || (p - out.back()).sqrMagnitude() > kSamePoint) {
        out.push_back(p);
      }
    }
  }
  if (out.size() > 1 && (out.front() - out.back()).sqrMagnitude() <= kSamePoint) {
    out.pop_back();
  }
}

void ImageGeometry::fill(const Rect& rect, FillMethod method, float amount, int origin,
                         bool clockwise) {
  if (method == FillMethod::None || amount >= 1) {
    return;
  }
  if (amount <= 0) {
    count_ = 0;
    return;
  }
  Polygon& whole = pieces_[0];
  switch (method) {
    case FillMethod::Horizontal:
      origin == 1 ? clip(whole, {1, 0}, rect.xMax() - amount * rect.width)
                  : clip(whole, {-1, 0}, -(rect.xMin() + amount * rect.width));
      return;
    case FillMethod::Vertical:
      origin == 1 ? clip(whole, {0, 1}, rect.yMax() - amount * rect.height)
                  : clip(whole, {0, -1}, -(rect.yMin() + amount * rect.height));
      return;
    default:
      break;
  }
  // A sector of `sweep` degrees, taken counter-clockwise from `start`, in parts of at most half a
  // turn, each of which is convex.
  const float sweep = amount * 360.0f;
  const float start = clockwise ? originAngle(origin) - sweep : originAngle(origin);
  const Vector2 center = rect.center();
  const bool twoParts = sweep > 180.0f;
  if (twoParts) {
    pieces_[1] = whole;
  }
  count_ = twoParts ? 2 : 1;
  for (std::size_t part = 0; part < count_; ++part) {
    const float from = start + 180.0f * static_cast<float>(part);
    const float to = part == 0 ? start + std::min(sweep, 180.0f) : start + sweep;
    const Vector2 a = direction(from);
    const Vector2 b = direction(to);
    // Left of the start direction, right of the end one.
    const Vector2 leftOfA{-a.y, a.x};
    const Vector2 rightOfB{b.y, -b.x};
    clip(pieces_[part], leftOfA, Vector2::Dot(leftOfA, center));
    clip(pieces_[part], rightOfB, Vector2::Dot(rightOfB, center));
  }
}

// Keeps the part of the polygon where dot(normal, p) >= offset.
void ImageGeometry::clip(Polygon& polygon, Vector2 normal, float offset) {
  scratch_.clear();
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 p = polygon[i];
    const Vector2 q = polygon[(i + 1) % n];
    const float dp = Vector2::Dot(normal, p) - offset;
    const float dq = Vector2::Dot(normal, q) - offset;
    if (dp >= 0) {
      scratch_.push_back(p);
    }
    if ((dp >= 0) != (dq >= 0)) {
      scratch_.push_back(p + (q - p) * (dp / (dp - dq)));
    }
  }
  polygon.swap(scratch_);
}

Rect fitAspect(const Rect& rect, Vector2 pictureSize) {
  if (pictureSize.x <= 0 || pictureSize.y <= 0 || rect.width <= 0 || rect.height <= 0) {
    return rect;
  }
  const float scale = std::min(rect.width / pictureSize.x, rect.height / pictureSize.y);
  const Vector2 size = pictureSize * scale;
  const Vector2 center = rect.center();
  return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

}  // namespace engine::render
