/*
 * Finds the graphic and widget under a screen point and hands taps and drags to widgets. A raycast
 * goes through the root canvases from the top down, walks each object tree backwards to the first
 * graphic hit, then climbs from it to the nearest enabled widget. Tapping and button lookup build
 * on that raycast. A drag goes straight to the given slider without a search, so it carries on
 * when the pointer leaves the slider's rect.
 */
#include "platform/engine/ui/ui_input.h"

#include <cstddef>
#include <span>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/slider.h"

namespace engine {
namespace {

// Children are drawn after their parent and later siblings after earlier ones, so walking in
// the reverse order finds the top-most target first.
Graphic* topmostIn(const GameObject& object, const LayoutFrame& frame, Vector2 point) {
  const auto children = object.children();
  // Tests before it decrements, so the unsigned index stops cleanly: three children give 2, 1, 0,
  // and none give no pass.
  for (std::size_t i = children.size(); i-- > 0;) {
    const GameObject& child = *children[i];
    if (!child.activeInHierarchy()) {
      continue;
    }
    const RectTransform* rect = child.getComponent<RectTransform>();
    // An object without a RectTransform hands its parent's frame on to its own children.
    const LayoutFrame childFrame = rect != nullptr ? rect->frameIn(frame) : frame;
    // Children are searched without testing this child's own rect, so one that sticks out of its
    // parent can still be hit.
    if (Graphic* hit = topmostIn(child, childFrame, point)) {
      return hit;
    }
  }
  Graphic* graphic = object.getComponent<Graphic>();
  if (graphic != nullptr && graphic->isActiveAndEnabled() && graphic->raycastTarget() &&
      frame.screenRect().contains(point)) {
    return graphic;
  }
  return nullptr;
}

Selectable* widgetHolding(const Graphic& graphic, const GameObject& canvasObject) {
  for (const GameObject* o = &graphic.gameObject(); o != nullptr; o = o->parent()) {
    if (Selectable* widget = o->getComponent<Selectable>();
        widget != nullptr && widget->isActiveAndEnabled()) {
      return widget;
    }
    // Checked after the lookup, so a widget on the canvas object itself still counts, but nothing
    // above it does.
    if (o == &canvasObject) {
      break;
    }
  }
  return nullptr;
}

bool searchable(const Canvas& canvas) {
  return canvas.isActiveAndEnabled() && canvas.isRootCanvas();
}

}  // namespace

UiHit UiInput::raycast(Vector2 screenPoint) {
  // Visit the canvases from the top down without sorting them: each round picks the highest
  // (sort order, age) below the previous one. There are only ever a handful.
  const std::span<Canvas* const> canvases = Canvas::all();
  using Key = std::pair<int, std::size_t>;
  bool hasPrevious = false;
  Key previous{};
  for (;;) {
    const Canvas* best = nullptr;
    Key bestKey{};
    for (std::size_t i = 0; i < canvases.size(); ++i) {
      const Canvas& canvas = *canvases[i];
      // The index breaks ties and makes each key unique. Sort orders 5, 9, 5 at indices 0, 1, 2
      // are visited as 1, 2, 0.
      const Key key{canvas.sortOrder(), i};
      if ((hasPrevious && !(key < previous)) || (best != nullptr && !(bestKey < key)) ||
          !searchable(canvas)) {
        continue;
      }
      best = &canvas;
      bestKey = key;
    }
    if (best == nullptr) {
      return {};
    }
    if (Graphic* graphic = topmostIn(best->gameObject(), best->frame(), screenPoint)) {
      // The first graphic hit ends the search even when no widget holds it, so lower canvases are
      // not reached.
      return {graphic, widgetHolding(*graphic, best->gameObject())};
    }
    previous = bestKey;
    hasPrevious = true;
  }
}

Selectable* UiInput::tapAt(Vector2 screenPoint) {
  const UiHit hit = raycast(screenPoint);
  if (hit.selectable != nullptr && hit.selectable->OnPointerClick(screenPoint)) {
    return hit.selectable;
  }
  return nullptr;
}

Button* UiInput::buttonAt(Vector2 screenPoint) {
  // The cast gives null both for no widget and for a widget of another kind.
  auto* button = dynamic_cast<Button*>(raycast(screenPoint).selectable);
  return button != nullptr && button->acceptsInput() ? button : nullptr;
}

bool UiInput::dragSlider(Slider& slider, Vector2 screenPoint) {
  return slider.dragTo(screenPoint);
}

}  // namespace engine
