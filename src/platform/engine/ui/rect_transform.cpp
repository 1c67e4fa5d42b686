/*
 * Works out where a UI element lies by walking its ancestors on each request. chainFrame()
 * recurses to the scene root, then comes back down, letting each RectTransform turn its parent's
 * frame into its own through frameIn(). The outermost canvas replaces the frame built so far with
 * its own.
 */
#include "platform/engine/ui/rect_transform.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "platform/engine/ui/ui_screen.h"

namespace engine {
namespace {

struct ChainFrame {
  LayoutFrame frame;
  bool insideCanvas = false;
};

// From the scene root down to `object`, so that the top-most canvas sets the units.
ChainFrame chainFrame(const GameObject& object) {
  ChainFrame result;
  if (const GameObject* parent = object.parent()) {
    result = chainFrame(*parent);
  } else {
    result.frame.rect = Rect(0, 0, UiScreen::size().x, UiScreen::size().y);
  }
  // Only the first canvas met from the root resets the frame; its object's own RectTransform is
  // skipped by the early return. A nested canvas is laid out like any other element.
  if (!result.insideCanvas) {
    if (const Canvas* canvas = object.getComponent<Canvas>()) {
      result.frame = canvas->frame();
      result.insideCanvas = true;
      return result;
    }
  }
  if (const RectTransform* rect = object.getComponent<RectTransform>()) {
    result.frame = rect->frameIn(result.frame);
  }
  return result;
}

}  // namespace

// Example: in a 1280x720 parent at (0, 0), anchors (0, 0) and (1, 0), sizeDelta (-40, 60), pivot
// (0.5, 0) and no offset give a span of (1280, 0), a size of (1240, 60) and a pivot at (640, 0);
// the rect then runs from x -620 to 620.
LayoutFrame RectTransform::frameIn(const LayoutFrame& parent) const {
  const Rect& area = parent.rect;
  const Vector2 lowAnchor = area.min() + Vector2::Scale(area.size(), anchorMin_);
  const Vector2 highAnchor = area.min() + Vector2::Scale(area.size(), anchorMax_);
  const Vector2 span = highAnchor - lowAnchor;
  const Vector2 size = span + sizeDelta_;
  const Vector2 pivotInParent = lowAnchor + Vector2::Scale(span, pivot_) + anchoredPosition_;
  const Vector3 scale = transform().localScale();

  LayoutFrame result;
  result.rect = Rect(-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y);
  // Uses the parent's scale alone, so the element's own localScale leaves its pivot in place.
  result.origin = parent.toScreen(pivotInParent);
  result.scale = Vector2::Scale(parent.scale, {scale.x, scale.y});
  return result;
}

LayoutFrame RectTransform::frame() const {
  return chainFrame(gameObject()).frame;
}

LayoutFrame RectTransform::frameOf(const GameObject& object) {
  return chainFrame(object).frame;
}

ENGINE_DESCRIBE(RectTransform) {
  c.property(ENGINE_MEMBER(anchorMin), &RectTransform::setAnchorMin)
      .property(ENGINE_MEMBER(anchorMax), &RectTransform::setAnchorMax)
      .property(ENGINE_MEMBER(pivot), &RectTransform::setPivot)
      .property(ENGINE_MEMBER(anchoredPosition), &RectTransform::setAnchoredPosition)
      .property(ENGINE_MEMBER(sizeDelta), &RectTransform::setSizeDelta);
}

}  // namespace engine
