/*
 * Holds the enabled lights and the enabled scene settings in two lists, each in the order of
 * enabling, and picks the ones that apply from them. Components enter and leave through their
 * enable and disable hooks; the lists own nothing, so a component must be disabled before it is
 * destroyed. The setters keep values within limits, above all the fog's end beyond its start.
 */
#include "platform/engine/graphics/light.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/graphics/graphics_fields.h"

namespace engine {
namespace {

std::vector<Light*>& enabledLights() {
  static std::vector<Light*> lights;
  return lights;
}

std::vector<RenderSettings*>& enabledSettings() {
  static std::vector<RenderSettings*> settings;
  return settings;
}

// The fog thickens over at least this many metres, so that it never divides by zero.
constexpr float kMinFogSpan = 0.01f;

template <class T>
void removeFrom(std::vector<T*>& list, T* item) {
  // std::remove keeps the others in order, which matters because the earliest enabled one wins. An
  // item not in the list changes nothing.
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

void Light::setIntensity(float intensity) {
  // Written as a test for greater than zero so that NaN, which fails it, also becomes 0.
  intensity_ = intensity > 0 ? intensity : 0.0f;
}

void Light::setShadowStrength(float strength) {
  shadowStrength_ = std::clamp(strength, 0.0f, 1.0f);
}

Light* Light::main() {
  for (Light* light : enabledLights()) {
    if (light->type() == LightType::Directional) {
      return light;
    }
  }
  return nullptr;
}

void Light::OnEnable() {
  enabledLights().push_back(this);
}

void Light::OnDisable() {
  removeFrom(enabledLights(), this);
}

Color RenderSettings::currentAmbientLight() {
  const auto& settings = enabledSettings();
  return settings.empty() ? kDefaultAmbientLight : settings.front()->ambientLight();
}

const WorldLook& RenderSettings::currentLook() {
  // Static because a reference is returned. With settings enabled, the reference points into that
  // component, so it shows later changes and must not outlive it.
  static const WorldLook defaults;
  const auto& settings = enabledSettings();
  return settings.empty() ? defaults : settings.front()->look();
}

void RenderSettings::setFogStartDistance(float distance) {
  look_.fogStartDistance = std::max(distance, 0.0f);
  // Pushes the end outward when the start reaches it: with the end at 320, a start of 400 moves it
  // to 400.01. Lowering the start again does not bring the end back.
  look_.fogEndDistance = std::max(look_.fogEndDistance, look_.fogStartDistance + kMinFogSpan);
}

void RenderSettings::setFogEndDistance(float distance) {
  // Measured from the current start: with the start at 45, asking for 10 gives 45.01.
  look_.fogEndDistance = std::max(distance, look_.fogStartDistance + kMinFogSpan);
}

void RenderSettings::setShadowDistance(float distance) {
  look_.shadowDistance = std::max(distance, 1.0f);
}

void RenderSettings::OnEnable() {
  enabledSettings().push_back(this);
}

void RenderSettings::OnDisable() {
  removeFrom(enabledSettings(), this);
}

ENGINE_DESCRIBE(Light) {
  c.property(ENGINE_MEMBER(type), &Light::setType)
      .property(ENGINE_MEMBER(color), &Light::setColor)
      .property(ENGINE_MEMBER(intensity), &Light::setIntensity)
      .property(ENGINE_MEMBER(shadows), &Light::setShadows)
      .property(ENGINE_MEMBER(shadowStrength), &Light::setShadowStrength);
}

ENGINE_DESCRIBE(RenderSettings) {
  // Registered with the setters, not the bare fields, so values set through a property get the
  // same limits as those set from code.
  c.property(ENGINE_MEMBER(ambientLight), &RenderSettings::setAmbientLight)
      .property(ENGINE_MEMBER(skyTopColor), &RenderSettings::setSkyTopColor)
      .property(ENGINE_MEMBER(skyHorizonColor), &RenderSettings::setSkyHorizonColor)
      .property(ENGINE_MEMBER(skyGroundColor), &RenderSettings::setSkyGroundColor)
      .property(ENGINE_MEMBER(fog), &RenderSettings::setFog)
      .property(ENGINE_MEMBER(fogColor), &RenderSettings::setFogColor)
      .property(ENGINE_MEMBER(fogStartDistance), &RenderSettings::setFogStartDistance)
      .property(ENGINE_MEMBER(fogEndDistance), &RenderSettings::setFogEndDistance)
      .property(ENGINE_MEMBER(shadowDistance), &RenderSettings::setShadowDistance);
}

}  // namespace engine
