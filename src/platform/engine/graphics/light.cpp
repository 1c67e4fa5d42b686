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

template <class T>
void removeFrom(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

void Light::setIntensity(float intensity) {
  intensity_ = intensity > 0 ? intensity : 0.0f;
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

void RenderSettings::OnEnable() {
  enabledSettings().push_back(this);
}

void RenderSettings::OnDisable() {
  removeFrom(enabledSettings(), this);
}

ENGINE_DESCRIBE(Light) {
  c.property(ENGINE_MEMBER(type), &Light::setType)
      .property(ENGINE_MEMBER(color), &Light::setColor)
      .property(ENGINE_MEMBER(intensity), &Light::setIntensity);
}

ENGINE_DESCRIBE(RenderSettings) {
  c.property(ENGINE_MEMBER(ambientLight), &RenderSettings::setAmbientLight);
}

}  // namespace engine
