/*
 * Adds and removes a marker's game object in the outline effects and reads the membership back
 * from them, keeping no copy of it here. Update asks the shared rule each frame and moves the
 * object into or out of all effects accordingly, while the free functions change a single effect.
 * OnDisable and OnDestroy both end in removeFromAllEffects.
 */
#include "platform/kits/outline_marker.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/graphics/outline_effect.h"
#include "platform/engine/scene_file/field_codec.h"

namespace engine {

void addOutline(OutlineEffect& effect, OutlineMarker& marker) {
  effect.addOutline(marker.gameObject());
}

void removeOutline(OutlineEffect& effect, OutlineMarker& marker) {
  effect.removeOutline(marker.gameObject());
}

bool OutlineMarker::outlined() const {
  const auto effects = OutlineEffect::all();
  return std::any_of(effects.begin(), effects.end(), [this](const OutlineEffect* effect) {
    return effect->isOutlined(gameObject());
  });
}

// Only effects that do not hold the object yet are touched: markers run this every frame.
void OutlineMarker::addToAllEffects() {
  for (OutlineEffect* effect : OutlineEffect::all()) {
    if (!effect->isOutlined(gameObject())) {
      effect->addOutline(gameObject());
    }
  }
}

void OutlineMarker::removeFromAllEffects() {
  for (OutlineEffect* effect : OutlineEffect::all()) {
    // The membership check makes repeated calls harmless: when OnDestroy follows OnDisable, the
    // second pass finds nothing left to remove.
    if (effect->isOutlined(gameObject())) {
      effect->removeOutline(gameObject());
    }
  }
}

void OutlineMarker::Update() {
  if (!followRule) {
    return;
  }
  if (rule_ == nullptr || rule_()) {
    addToAllEffects();
  } else {
    removeFromAllEffects();
  }
}

void OutlineMarker::OnDisable() {
  removeFromAllEffects();
}

void OutlineMarker::OnDestroy() {
  removeFromAllEffects();
}

ENGINE_DESCRIBE(OutlineMarker) {
  c.field(ENGINE_MEMBER(followRule))
      .operation(ENGINE_MEMBER(addToAllEffects))
      .operation(ENGINE_MEMBER(removeFromAllEffects));
}

}  // namespace engine
