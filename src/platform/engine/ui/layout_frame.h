#pragma once

#include "platform/engine/math/vector.h"
#include "platform/engine/ui/rect.h"

namespace engine {

// Where a UI element lies: its rect in its own units (relative to its pivot) and the mapping of
// those units to screen pixels. UI layout has no rotation, so an offset and a scale suffice.
struct LayoutFrame {
  Rect rect;
  Vector2 origin;       // screen position of the local point (0, 0)
  Vector2 scale{1, 1};  // screen pixels per local unit

  constexpr Vector2 toScreen(Vector2 local) const { return origin + Vector2::Scale(local, scale); }
  // The rect in screen pixels; a negative scale flips it but keeps its size positive.
  Rect screenRect() const;
};

}  // namespace engine
