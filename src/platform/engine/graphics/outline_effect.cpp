/*
 * Keeps for each outline effect a list of handles to the objects it outlines, and one process-wide
 * list of the enabled effects. Because the entries are handles, an outlined object can be
 * destroyed without telling the effect: its entry reads empty until the next add or remove drops
 * it. OnEnable and OnDisable maintain the shared list, which all() exposes as a view, so a span
 * must not be kept across an enable or disable.
 */
#include "platform/engine/graphics/outline_effect.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/graphics/graphics_fields.h"
#include "platform/engine/math/mathf.h"

namespace engine {
namespace {

std::vector<OutlineEffect*>& enabledEffects() {
  static std::vector<OutlineEffect*> effects;
  return effects;
}

}  // namespace

void OutlineEffect::setLineWidth(float pixels) {
  lineWidth_ = Mathf::Clamp(pixels, 0.0f, 32.0f);
}

// Markers call these every frame, so both also drop the entries of destroyed objects, keeping the
// list as long as the set of live outlined objects.
void OutlineEffect::addOutline(GameObject& object) {
  std::erase_if(outlined_, [](const Handle<GameObject>& h) { return !h; });
  if (!isOutlined(object)) {
    outlined_.emplace_back(&object);
  }
}

void OutlineEffect::removeOutline(GameObject& object) {
  std::erase_if(outlined_,
                [&object](const Handle<GameObject>& h) { return !h || h.get() == &object; });
}

bool OutlineEffect::isOutlined(const GameObject& object) const {
  return std::any_of(outlined_.begin(), outlined_.end(),
                     [&object](const Handle<GameObject>& h) { return h.get() == &object; });
}

std::span<OutlineEffect* const> OutlineEffect::all() {
  return enabledEffects();
}

void OutlineEffect::OnEnable() {
  enabledEffects().push_back(this);
}

void OutlineEffect::OnDisable() {
  auto& effects = enabledEffects();
  // Erasing by value keeps the other effects in the order they were enabled.
  effects.erase(std::remove(effects.begin(), effects.end(), this), effects.end());
}

ENGINE_DESCRIBE(OutlineEffect) {
  c.property(ENGINE_MEMBER(lineColor), &OutlineEffect::setLineColor)
      .property(ENGINE_MEMBER(lineWidth), &OutlineEffect::setLineWidth);
}

}  // namespace engine
