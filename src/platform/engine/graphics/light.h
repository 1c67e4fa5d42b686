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
  // Whether what it lights casts shadows, and how dark they are: 0 none, 1 ambient light only.
  bool shadows() const { return shadows_; }
  void setShadows(bool shadows) { shadows_ = shadows; }
  float shadowStrength() const { return shadowStrength_; }
  // Clamped to 0..1.
  void setShadowStrength(float strength);

  // The light the scene is lit by: the first enabled directional light, or null.
  static Light* main();

  void OnEnable() override;
  void OnDisable() override;

 private:
  LightType type_ = LightType::Directional;
  Color color_{1, 0.957f, 0.839f, 1};
  float intensity_ = 1;
  bool shadows_ = true;
  float shadowStrength_ = 0.75f;
};

// How the world looks beyond its lights: the sky's gradient, the fog that fades the distance
// towards the horizon's colour, and how far from the camera shadows reach. Distances in metres.
struct WorldLook {
  Color skyTopColor{0.26f, 0.45f, 0.74f, 1};
  Color skyHorizonColor{0.74f, 0.82f, 0.90f, 1};
  Color skyGroundColor{0.37f, 0.35f, 0.33f, 1};
  bool fog = true;
  Color fogColor{0.74f, 0.82f, 0.90f, 1};
  float fogStartDistance = 45;
  float fogEndDistance = 320;
  float shadowDistance = 60;
};

// The light that reaches every surface from all sides, set per scene. Without an enabled one,
// a dim grey.
class RenderSettings final : public Component {
 public:
  ENGINE_CLASS(RenderSettings);
  static constexpr Color kDefaultAmbientLight{0.25f, 0.25f, 0.27f, 1};

  Color ambientLight() const { return ambientLight_; }
  void setAmbientLight(Color color) { ambientLight_ = color; }
  Color skyTopColor() const { return look_.skyTopColor; }
  void setSkyTopColor(Color color) { look_.skyTopColor = color; }
  Color skyHorizonColor() const { return look_.skyHorizonColor; }
  void setSkyHorizonColor(Color color) { look_.skyHorizonColor = color; }
  Color skyGroundColor() const { return look_.skyGroundColor; }
  void setSkyGroundColor(Color color) { look_.skyGroundColor = color; }
  bool fog() const { return look_.fog; }
  void setFog(bool fog) { look_.fog = fog; }
  Color fogColor() const { return look_.fogColor; }
  void setFogColor(Color color) { look_.fogColor = color; }
  float fogStartDistance() const { return look_.fogStartDistance; }
  // Negative distances are raised to 0; the end is kept beyond the start.
  void setFogStartDistance(float distance);
  float fogEndDistance() const { return look_.fogEndDistance; }
  void setFogEndDistance(float distance);
  float shadowDistance() const { return look_.shadowDistance; }
  // Raised to at least 1 metre.
  void setShadowDistance(float distance);
  const WorldLook& look() const { return look_; }

  // The ambient light of the first enabled RenderSettings, or the default.
  static Color currentAmbientLight();
  // The look of the first enabled RenderSettings, or the defaults.
  static const WorldLook& currentLook();

  void OnEnable() override;
  void OnDisable() override;

 private:
  Color ambientLight_ = kDefaultAmbientLight;
  WorldLook look_;
};

}  // namespace engine
