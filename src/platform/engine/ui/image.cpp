/*
 * Keeps an image's fill settings in range and describes its properties on top of those inherited
 * from Graphic.
 */
#include "platform/engine/ui/image.h"

#include <cmath>

#include "platform/engine/math/mathf.h"
#include "platform/engine/ui/ui_field_codecs.h"

namespace engine {

void Image::setFillAmount(float amount) {
  // NaN is caught first, since it fails the comparisons a clamp relies on; it counts as an empty
  // fill.
  fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
}

void Image::setFillOrigin(int origin) {
  // The range does not depend on the fill method, so the two setters can be called in either
  // order.
  fillOrigin_ = Mathf::Clamp(origin, 0, 3);
}

ENGINE_DESCRIBE(Image) {
  c.inherit<Graphic>()
      .property(ENGINE_MEMBER(sprite), &Image::setSprite)
      .property(ENGINE_MEMBER(fillAmount), &Image::setFillAmount)
      .property(ENGINE_MEMBER(fillMethod), &Image::setFillMethod)
      .property(ENGINE_MEMBER(fillOrigin), &Image::setFillOrigin)
      .property(ENGINE_MEMBER(fillClockwise), &Image::setFillClockwise)
      .property(ENGINE_MEMBER(preserveAspect), &Image::setPreserveAspect)
      .operation("set_fillAmount", &Image::setFillAmount);
}

}  // namespace engine
