#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/math/matrix.h"
#include "platform/render/gl.h"
#include "platform/render/instance_buffer.h"
#include "platform/render/noise_texture.h"
#include "platform/render/shader.h"
#include "platform/render/shadow_map.h"
#include "platform/render/terrain_meshes.h"
#include "platform/render/texture_cache.h"

namespace engine {
class Camera;
class GameObject;
class Light;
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

// Draws the 3D view: every enabled camera in depth order under a sky gradient, with the scene's
// mesh renderers and terrains lit by the main light (with its shadows, from a shadow map around
// the main camera's view) and the ambient light, faded into the fog with distance; outlines for
// the cameras that have an outline effect, then what post-render callbacks drew in immediate mode.
// Shapes outside a camera's view are skipped, and the rest are drawn as one instanced draw per
// shape and texture. The picture is then graded (the saturation of the active colour grading)
// into the frame that the UI is drawn over.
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

  // What the last frame drew, for benchmarks and tests.
  struct Stats {
    int drawCalls = 0;
    int shapesDrawn = 0;
    int shapesCulled = 0;
    int shadowCasters = 0;
  };
  const Stats& stats() const { return stats_; }

 private:
  struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei count = 0;
  };
  // One mesh renderer as this frame sees it.
  struct Item {
    const MeshRenderer* renderer;
    Matrix4x4 model;
    Color color;
    Vector3 center;
    float radius;
    float size;
    GLuint texture;
    Vector2 uvScale;
    std::size_t mesh;
    int layer;
  };
  // Copies of one shape with one texture, side by side in the instance buffer.
  struct Run {
    std::size_t mesh;
    GLuint texture;
    Vector2 uvScale;
    GLsizei first;
    GLsizei count;
  };
  struct Transparent {
    std::size_t item;
    float depth;
  };
  struct MeshUniforms {
    GLint viewProjection, uvScale, extrude, viewport, textured, lit, toLight, lightColor, ambient,
        texture, shadowMap, noise, shadowed, shadowStrength, lightViewProjection, cameraPosition,
        fog, fogColor, fogRange;
  };

  void collect();
  void drawShadows(const Camera& camera, const Light& light);
  void drawCamera(const Camera& camera);
  void drawSky(const Camera& camera, const Matrix4x4& viewProjection);
  void beginMeshes(const Matrix4x4& viewProjection, Vector3 eye);
  void addRun(std::vector<Run>& runs, const Item& item, GLsizei first);
  void drawRuns(const InstanceBuffer& instances, const std::vector<Run>& runs, std::size_t from,
                std::size_t to);
  void drawTerrain(terrain::Terrain& terrain);
  void drawOutlines(const Camera& camera, const Matrix4x4& viewProjection);
  void drawImmediate(const Camera* camera);
  void grade(RenderTarget& frame);

  RenderTarget scene_;
  Shader mesh_;
  Shader depth_;
  Shader sky_;
  Shader immediate_;
  Shader grading_;
  struct OtherUniforms {
    GLint depthLightViewProjection, skyInverseViewProjection, skyCameraPosition, skyTop, skyHorizon,
        skyGround, gradingScene, gradingSaturation, immediateMvp, immediateTextured,
        immediateTexture;
  };

  MeshUniforms meshUniforms_{};
  OtherUniforms uniforms_{};
  std::array<GpuMesh, 6> meshes_{};
  GLuint emptyVao_ = 0;
  GLuint immediateVao_ = 0;
  GLuint immediateBuffer_ = 0;
  TextureCache textures_;
  TerrainMeshes terrains_;
  ShadowMap shadows_;
  NoiseTexture noise_;
  bool shadowsDrawn_ = false;
  float shadowStrength_ = 0;
  InstanceBuffer instances_;
  InstanceBuffer casters_;
  std::vector<Item> items_;
  // Opaque items by shape and texture, so that each run is one draw.
  std::vector<std::size_t> opaque_;
  std::vector<Run> runs_;
  std::vector<Run> casterRuns_;
  std::vector<const Camera*> cameras_;
  std::vector<Transparent> transparent_;
  std::vector<MeshRenderer*> outlined_;
  Stats stats_;
};

}  // namespace engine::render
