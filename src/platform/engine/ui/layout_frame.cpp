/*
 * Maps two opposite corners to the screen and sorts them per axis, since a negative scale swaps
 * which one is lower.
 */
#include "platform/engine/ui/layout_frame.h"

#include <algorithm>

namespace engine {

Rect LayoutFrame::screenRect() const {
  const Vector2 a = toScreen(rect.min());
  const Vector2 b = toScreen(rect.max());
  return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                          std::max(a.y, b.y));
}

}  // namespace engine
