#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/math/matrix.h"
#include "platform/render/gl.h"
#include "platform/render/shader.h"
#include "platform/render/terrain_meshes.h"
#include "platform/render/texture_cache.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
struct ImmediateBatch;
}  // namespace engine

namespace engine::render {

// An offscreen picture with depth and stencil, remade when the size changes.
class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  void ensure(int width, int height);
  void bind() const;
  GLuint framebuffer() const { return framebuffer_; }
  GLuint color() const { return color_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void release();

  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depthStencil_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// Draws the 3D view: every enabled camera in depth order with the scene's mesh renderers lit by
// the main light and the ambient light, then the terrains, outlines for the cameras that have an
// outline effect, then what post-render callbacks drew in immediate mode. The picture is then
// graded (the saturation of the active colour grading) into the frame that the UI is drawn over.
class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Needs a current GL 3.3 context; false with `error` set when a shader fails.
  bool init(std::string& error);
  // Draws the 3D view into the scene target and grades it into `frame`, left bound.
  void draw(RenderTarget& frame);
  TextureCache& textures() { return textures_; }

 private:
  struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei count = 0;
  };
  struct Transparent {
    const MeshRenderer* renderer;
    float depth;
  };
  struct MeshUniforms {
    GLint model, viewProjection, normalMatrix, uvScale, extrude, viewport, color, textured, lit,
        toLight, lightColor, ambient, texture;
  };

  void drawCamera(const Camera& camera);
  void drawSky(const Camera& camera, const Matrix4x4& viewProjection);
  void beginMeshes(const Matrix4x4& viewProjection);
  void setModel(const Transform& transform);
  void drawMesh(const MeshRenderer& renderer, Color color, bool lit);
  void drawTerrain(terrain::Terrain& terrain);
  void drawOutlines(const Camera& camera, const Matrix4x4& viewProjection);
  void drawImmediate(const Camera* camera);
  void grade(RenderTarget& frame);

  RenderTarget scene_;
  Shader mesh_;
  Shader sky_;
  Shader immediate_;
  Shader grading_;
  struct OtherUniforms {
    GLint skyInverseViewProjection, skyCameraPosition, gradingScene, gradingSaturation,
        immediateMvp, immediateTextured, immediateTexture;
  };

  MeshUniforms meshUniforms_{};
  OtherUniforms uniforms_{};
  std::array<GpuMesh, 6> meshes_{};
  GLuint emptyVao_ = 0;
  GLuint immediateVao_ = 0;
  GLuint immediateBuffer_ = 0;
  TextureCache textures_;
  TerrainMeshes terrains_;
  std::vector<const Camera*> cameras_;
  std::vector<Transparent> transparent_;
  std::vector<MeshRenderer*> outlined_;
};

}  // namespace engine::render
