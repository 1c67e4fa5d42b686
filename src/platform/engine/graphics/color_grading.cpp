/*
 * Keeps the enabled gradings in one list, in the order they were enabled, and takes the frame's
 * saturation from its front. The list holds plain pointers it does not own, so a component must be
 * taken out by OnDisable before it is destroyed.
 */
#include "platform/engine/graphics/color_grading.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/graphics/graphics_fields.h"
#include "platform/engine/log.h"
#include "platform/engine/math/mathf.h"

namespace engine {
namespace {

std::vector<ColorGrading*>& enabledGradings() {
  static std::vector<ColorGrading*> gradings;
  return gradings;
}

}  // namespace

void ColorGrading::setSaturation(float saturation) {
  // NaN compares false with both limits, so it is turned away before the clamp and the old value
  // stays; 250 would become 100.
  if (std::isnan(saturation)) {
    Log::warning("ColorGrading " + gameObject().path() + ": saturation NaN ignored");
    return;
  }
  saturation_ = Mathf::Clamp(saturation, -100.0f, 100.0f);
}

ColorGrading* ColorGrading::active() {
  const auto& gradings = enabledGradings();
  return gradings.empty() ? nullptr : gradings.front();
}

float ColorGrading::currentSaturation() {
  const ColorGrading* grading = active();
  return grading != nullptr ? grading->saturation() : 0.0f;
}

void ColorGrading::OnEnable() {
  enabledGradings().push_back(this);
}

void ColorGrading::OnDisable() {
  auto& gradings = enabledGradings();
  gradings.erase(std::remove(gradings.begin(), gradings.end(), this), gradings.end());
}

ENGINE_DESCRIBE(ColorGrading) {
  c.property(ENGINE_MEMBER(saturation), &ColorGrading::setSaturation)
      .operation("set_saturation", &ColorGrading::setSaturation);
}

}  // namespace engine
