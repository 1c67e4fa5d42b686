#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/ui/layout_frame.h"
#include "platform/engine/ui/rect.h"

namespace engine {

class GameObject;

// Places a UI element inside its parent's rect. The anchors are fractions of the parent's rect;
// the element's size is the span between them plus sizeDelta, and anchoredPosition moves its
// pivot away from the anchors' reference point. The object's localScale scales the element and
// its subtree about the pivot; the transform's position and rotation play no part.
// Layout is worked out when asked for; nothing is cached.
class RectTransform : public Component {
 public:
  ENGINE_CLASS(RectTransform);
  Vector2 anchorMin() const { return anchorMin_; }
  void setAnchorMin(Vector2 anchor) { anchorMin_ = anchor; }
  Vector2 anchorMax() const { return anchorMax_; }
  void setAnchorMax(Vector2 anchor) { anchorMax_ = anchor; }
  Vector2 pivot() const { return pivot_; }
  void setPivot(Vector2 pivot) { pivot_ = pivot; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void setAnchoredPosition(Vector2 position) { anchoredPosition_ = position; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vector2 size) { sizeDelta_ = size; }

  // This element's frame inside the frame of its parent.
  LayoutFrame frameIn(const LayoutFrame& parent) const;
  // Walks the parents up to the root canvas.
  LayoutFrame frame() const;
  // In this element's own units, relative to its pivot.
  Rect rect() const { return frame().rect; }
  // In screen pixels, origin at the lower-left corner of the screen.
  Rect screenRect() const { return frame().screenRect(); }

  // The frame an object's children are laid out in: its RectTransform's, a root canvas's, or
  // (for an object with neither) its parent's. Outside any canvas the screen is the frame.
  static LayoutFrame frameOf(const GameObject& object);

 private:
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
};

}  // namespace engine
