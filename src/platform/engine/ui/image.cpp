#include "platform/engine/ui/image.h"

#include <cmath>

#include "platform/engine/math/mathf.h"

namespace engine {

void Image::setFillAmount(float amount) {
  fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
}

void Image::setFillOrigin(int origin) {
  fillOrigin_ = Mathf::Clamp(origin, 0, 3);
}

}  // namespace engine
