#pragma once

#include "platform/engine/math/vector.h"

namespace engine {

class Button;
class Graphic;
class Selectable;
class Slider;

// What lies under a screen point.
struct UiHit {
  // The top-most enabled graphic with raycastTarget set, or null.
  Graphic* graphic = nullptr;
  // The nearest enabled widget holding that graphic (on its object or an ancestor), or null.
  Selectable* selectable = nullptr;
};

// Taps and drags on the UI, in screen pixels with the origin at the lower-left corner (the
// window turns its mouse and touch positions into this). Canvases are searched from the highest
// sort order down (among equals, the one made last first); within a canvas, what is drawn last
// lies on top, and drawing goes depth first, parent before children, siblings in order. Only
// objects active in the hierarchy count. Nothing here allocates.
class UiInput {
 public:
  static UiHit raycast(Vector2 screenPoint);
  // The widget under the point acts (a button clicks, a toggle switches, a slider jumps to the
  // point) if it accepts input. Returns it when it acted; null when the tap hit nothing, hit a
  // plain graphic (which blocks what lies beneath), or hit a widget that is not interactable.
  static Selectable* tapAt(Vector2 screenPoint);
  // The button a tap at the point would click, or null.
  static Button* buttonAt(Vector2 screenPoint);
  // Follows a finger that went down on `slider`; true when the slider took the value.
  static bool dragSlider(Slider& slider, Vector2 screenPoint);
};

}  // namespace engine
