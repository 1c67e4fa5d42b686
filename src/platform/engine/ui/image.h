#pragma once

#include <cstdint>
#include <utility>

#include "platform/engine/component_class.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/sprite.h"

namespace engine {

// How much of an image is drawn when it is only partly filled.
enum class FillMethod : std::uint8_t {
  None,        // the whole image, whatever the fill amount
  Horizontal,  // a band growing from the left (origin 0) or the right (origin 1)
  Vertical,    // a band growing from the bottom (origin 0) or the top (origin 1)
  Radial360,   // a sector sweeping from the bottom (0), right (1), top (2) or left (3)
};

// A sprite, or a plain rectangle without one, tinted with the graphic's colour.
class Image : public Graphic {
 public:
  ENGINE_CLASS(Image);
  Image() : Graphic(Color::white()) {}

  const SpriteRef& sprite() const { return sprite_; }
  void setSprite(SpriteRef sprite) { sprite_ = std::move(sprite); }
  // Kept in [0, 1].
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod method) { fillMethod_ = method; }
  // Which edge the fill starts from, numbered as listed at FillMethod; kept in [0, 3].
  int fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(int origin);
  // Direction of a radial fill.
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  // Draw the sprite at its own aspect ratio, fitted inside the rect.
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

 private:
  SpriteRef sprite_;
  float fillAmount_ = 1;
  FillMethod fillMethod_ = FillMethod::None;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace engine
