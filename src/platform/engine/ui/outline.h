#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/vector.h"

namespace engine {

// A rim of `effectColor` around the text of its object: the text is drawn again under itself,
// moved by `effectDistance` to each of the four diagonals. It keeps text of any colour readable
// on any background.
class Outline final : public Component {
 public:
  ENGINE_CLASS(Outline);
  Color effectColor() const { return effectColor_; }
  void setEffectColor(Color color) { effectColor_ = color; }
  // Canvas units; negative parts are taken as their size.
  Vector2 effectDistance() const { return effectDistance_; }
  void setEffectDistance(Vector2 distance);

 private:
  Color effectColor_{0, 0, 0, 0.5f};
  Vector2 effectDistance_{1, 1};
};

}  // namespace engine
