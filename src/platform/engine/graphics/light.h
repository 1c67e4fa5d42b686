#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/vector.h"

namespace engine {

enum class LightType : std::uint8_t { Directional };

// A light shining along its object's forward axis from infinitely far away. The scene is lit by
// the first enabled one, together with the ambient light of RenderSettings.
class Light final : public Component {
 public:
  ENGINE_CLASS(Light);
  LightType type() const { return type_; }
  void setType(LightType type) { type_ = type; }
  Color color() const { return color_; }
  void setColor(Color color) { color_ = color; }
  // Negative values are raised to 0.
  float intensity() const { return intensity_; }
  void setIntensity(float intensity);

  // The light the scene is lit by: the first enabled directional light, or null.
  static Light* main();

  void OnEnable() override;
  void OnDisable() override;

 private:
  LightType type_ = LightType::Directional;
  Color color_{1, 0.957f, 0.839f, 1};
  float intensity_ = 1;
};

// The light that reaches every surface from all sides, set per scene. Without an enabled one,
// a dim grey.
class RenderSettings final : public Component {
 public:
  ENGINE_CLASS(RenderSettings);
  static constexpr Color kDefaultAmbientLight{0.25f, 0.25f, 0.27f, 1};

  Color ambientLight() const { return ambientLight_; }
  void setAmbientLight(Color color) { ambientLight_ = color; }

  // The ambient light of the first enabled RenderSettings, or the default.
  static Color currentAmbientLight();

  void OnEnable() override;
  void OnDisable() override;

 private:
  Color ambientLight_ = kDefaultAmbientLight;
};

}  // namespace engine
