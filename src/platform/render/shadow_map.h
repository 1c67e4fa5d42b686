#pragma once

#include "platform/engine/math/matrix.h"
#include "platform/engine/math/vector.h"
#include "platform/render/gl.h"

namespace engine {
class Camera;
class Light;
}  // namespace engine

namespace engine::render {

// The depth of the scene as the directional light sees it, over a square area around the place
// the camera looks at, so that shadows follow the player through scenes of any size. The area
// moves in whole texels, so that shadow edges do not crawl as the camera moves.
class ShadowMap {
 public:
  static constexpr int kSize = 1024;

  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Places the light's view over the area within `distance` of the camera's view.
  void fit(const Camera& camera, const Light& light, float distance);
  const Matrix4x4& lightViewProjection() const { return viewProjection_; }
  // False when the sphere lies wholly outside the light's view.
  bool reaches(Vector3 center, float radius) const;

  // Binds the depth target (made on first use, with a current GL context) and clears it.
  void begin();
  GLuint texture() const { return texture_; }

 private:
  GLuint framebuffer_ = 0;
  GLuint texture_ = 0;
  Matrix4x4 view_;
  Matrix4x4 viewProjection_;
  float halfExtent_ = 1;
  float depth_ = 1;
};

}  // namespace engine::render
