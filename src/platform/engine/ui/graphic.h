#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/vector.h"

namespace engine {

// A UI element that draws something in its RectTransform's rect. Enabled graphics with
// raycastTarget set are what taps hit.
class Graphic : public Component {
 public:
  ENGINE_CLASS(Graphic);
  Color color() const { return color_; }
  void setColor(Color color) { color_ = color; }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool target) { raycastTarget_ = target; }

 protected:
  explicit Graphic(Color color) : color_(color) {}

 private:
  Color color_;
  bool raycastTarget_ = true;
};

}  // namespace engine
