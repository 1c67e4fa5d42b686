#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/math/matrix.h"
#include "platform/engine/math/vector.h"

namespace engine {

class Material;
struct ImmediateRecorder;

enum class ImmediatePrimitive : std::uint8_t { Lines, LineStrip, Triangles, TriangleStrip };

struct ImmediateVertex {
  Vector3 position;
  Color color;
  Vector2 uv;
};

// One Begin/End run of immediate-mode drawing with the matrices and material it was drawn with.
// Quads arrive here as triangles.
struct ImmediateBatch {
  ImmediatePrimitive primitive = ImmediatePrimitive::Triangles;
  // True: the drawing camera's projection; false: `projection`.
  bool cameraProjection = true;
  Matrix4x4 projection;
  // True: the drawing camera's view, then `modelView`; false: `modelView` alone.
  bool cameraView = true;
  Matrix4x4 modelView;
  std::weak_ptr<const Material> material;
  std::uint32_t firstVertex = 0;
  std::uint32_t vertexCount = 0;
};

// What post-render callbacks drew during one frame, for the renderer to replay over the scene.
class ImmediateDrawList {
 public:
  // The engine frame the draws belong to.
  std::int64_t frame() const { return frame_; }
  std::span<const ImmediateBatch> batches() const { return batches_; }
  std::span<const ImmediateVertex> vertices() const { return vertices_; }

 private:
  friend class GL;

  std::int64_t frame_ = -1;
  std::vector<ImmediateBatch> batches_;
  std::vector<ImmediateVertex> vertices_;
};

// Immediate-mode drawing for post-render callbacks, in the style of the classic GL calls: the
// matrices start as the camera's; LoadOrtho maps the screen to the unit square (x and y from 0 to
// 1, z from -100 to 1 in front). Draws are recorded, in every build, and the window replays them
// over the 3D view with alpha blending and no depth test. A new engine frame starts a new list.
class GL {
 public:
  static constexpr int LINES = 1;
  static constexpr int LINE_STRIP = 2;
  static constexpr int TRIANGLES = 4;
  static constexpr int TRIANGLE_STRIP = 5;
  static constexpr int QUADS = 7;

  static void PushMatrix();
  static void PopMatrix();
  static void LoadOrtho();
  static void LoadIdentity();
  static void MultMatrix(const Matrix4x4& matrix);

  static void Begin(int mode);
  static void End();
  static void Color(engine::Color color);
  static void TexCoord2(float u, float v);
  static void Vertex3(float x, float y, float z);
  static void Vertex(Vector3 position) { Vertex3(position.x, position.y, position.z); }

  static const ImmediateDrawList& drawList();
  // Material::SetPass's way in.
  static void setMaterial(std::shared_ptr<const Material> material);

 private:
  // The recording state of the running frame; the first call in a new frame drops the draws and
  // the state of the one before.
  static ImmediateRecorder& recorder();
};

}  // namespace engine
