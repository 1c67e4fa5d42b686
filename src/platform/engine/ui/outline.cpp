/*
 * Describes the outline's settings and strips the sign from its distance per axis, so (-1, 2) is
 * stored as (1, 2).
 */
#include "platform/engine/ui/outline.h"

#include <cmath>

#include "platform/engine/ui/ui_field_codecs.h"

namespace engine {

void Outline::setEffectDistance(Vector2 distance) {
  effectDistance_ = {std::abs(distance.x), std::abs(distance.y)};
}

ENGINE_DESCRIBE(Outline) {
  c.property(ENGINE_MEMBER(effectColor), &Outline::setEffectColor)
      .property(ENGINE_MEMBER(effectDistance), &Outline::setEffectDistance);
}

}  // namespace engine
