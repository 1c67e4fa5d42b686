/*
 * Records immediate-mode drawing into a per-frame list of batches over one shared vertex array.
 * Matrix, material and vertex calls change the current recorder; End turns the finished run into a
 * batch together with the state in force at that moment. Every recording call goes through
 * recorder(), which starts afresh when the frame count has changed, while readers take the list as
 * it stands through drawList().
 */
#include "platform/engine/graphics/immediate.h"

#include <string_view>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace engine {
namespace {

// Saved and restored as a whole by the matrix stack, so a pop also brings back the projection and
// whether the camera's own matrices are used.
struct MatrixState {
  bool cameraProjection = true;
  Matrix4x4 projection;
  bool cameraView = true;
  Matrix4x4 modelView;
};

}  // namespace

struct ImmediateRecorder {
  ImmediateDrawList list;
  MatrixState matrices;
  std::vector<MatrixState> stack;
  std::shared_ptr<const Material> material;
  // The run between Begin and End; quads are split when it ends.
  bool drawing = false;
  int mode = 0;
  std::vector<ImmediateVertex> pending;
  ImmediateVertex next;
  // Misuses reported in this run.
  bool reportedPop = false;
  bool reportedNestedBegin = false;
  bool reportedMode = false;
  bool reportedEnd = false;
};

namespace {

// One recorder per engine, so a new run starts with no draws and no misuse reported.
ImmediateRecorder& instance() {
  return engineService<ImmediateRecorder>();
}

// Each misuse is reported once per run, so a callback that repeats it every frame does not flood
// the log.
void reportOnce(bool& reported, std::string_view text) {
  if (!reported) {
    reported = true;
    Log::warning(text);
  }
}

bool validMode(int mode) {
  return mode == GL::LINES || mode == GL::LINE_STRIP || mode == GL::TRIANGLES ||
         mode == GL::TRIANGLE_STRIP || mode == GL::QUADS;
}

// Triangles and quads both take the default branch, because End has split quads into triangles by
// then.
ImmediatePrimitive primitiveOf(int mode) {
  switch (mode) {
    case GL::LINES:
      return ImmediatePrimitive::Lines;
    case GL::LINE_STRIP:
      return ImmediatePrimitive::LineStrip;
    case GL::TRIANGLE_STRIP:
      return ImmediatePrimitive::TriangleStrip;
    default:
      return ImmediatePrimitive::Triangles;
  }
}

}  // namespace

ImmediateRecorder& GL::recorder() {
  ImmediateRecorder& r = instance();
  const std::int64_t frame = Engine::current().clock().frameCount();
  // The list's frame starts at -1, so the first call normally resets too. A run left open in the
  // last frame is dropped along with its matrices and stack. The reported flags are left alone on
  // purpose: clearing them here would bring each warning back every frame.
  if (r.list.frame_ != frame) {
    r.list.frame_ = frame;
    r.list.batches_.clear();
    r.list.vertices_.clear();
    r.matrices = MatrixState{};
    r.stack.clear();
    r.material.reset();
    r.drawing = false;
    r.pending.clear();
    r.next = ImmediateVertex{};
  }
  return r;
}

const ImmediateDrawList& GL::drawList() {
  // Stands in when no recorder exists, so callers get a valid reference to an empty list with
  // frame -1. Reading does not reset a stale list, so compare frame() with the current frame
  // before replaying it.
  static const ImmediateDrawList none;
  const ImmediateRecorder* r = currentService<ImmediateRecorder>();
  return r != nullptr ? r->list : none;
}

void GL::PushMatrix() {
  ImmediateRecorder& r = recorder();
  r.stack.push_back(r.matrices);
}

void GL::PopMatrix() {
  ImmediateRecorder& r = recorder();
  if (r.stack.empty()) {
    reportOnce(r.reportedPop, "GL.PopMatrix without a matching GL.PushMatrix ignored");
    return;
  }
  r.matrices = r.stack.back();
  r.stack.pop_back();
}

void GL::LoadOrtho() {
  ImmediateRecorder& r = recorder();
  r.matrices.cameraProjection = false;
  r.matrices.projection = Matrix4x4::Ortho(0, 1, 0, 1, -1, 100);
  r.matrices.cameraView = false;
  r.matrices.modelView = Matrix4x4::identity();
}

void GL::LoadIdentity() {
  ImmediateRecorder& r = recorder();
  // Only the view is replaced; the projection stays whatever it was, the camera's or the
  // orthographic one.
  r.matrices.cameraView = false;
  r.matrices.modelView = Matrix4x4::identity();
}

void GL::MultMatrix(const Matrix4x4& matrix) {
  ImmediateRecorder& r = recorder();
  // The new matrix goes on the right, as in classic GL. The camera's view, if still in use, is
  // left on.
  r.matrices.modelView = r.matrices.modelView * matrix;
}

void GL::setMaterial(std::shared_ptr<const Material> material) {
  recorder().material = std::move(material);
}

void GL::Begin(int mode) {
  ImmediateRecorder& r = recorder();
  if (r.drawing) {
    // Carries on after the warning: a valid mode starts a new run and the clear below discards the
    // vertices gathered so far.
    reportOnce(r.reportedNestedBegin, "GL.Begin inside GL.Begin: the open run is dropped");
  }
  if (!validMode(mode)) {
    reportOnce(r.reportedMode, "GL.Begin with unknown mode " + std::to_string(mode) + " ignored");
    r.drawing = false;
    return;
  }
  r.drawing = true;
  r.mode = mode;
  r.pending.clear();
}

void GL::Color(engine::Color color) {
  recorder().next.color = color;
}

void GL::TexCoord2(float u, float v) {
  recorder().next.uv = {u, v};
}

void GL::Vertex3(float x, float y, float z) {
  ImmediateRecorder& r = recorder();
  if (!r.drawing) {
    return;
  }
  // Colour and texture coordinates stay in `next` between vertices and runs until changed or a new
  // frame starts, so one Color call can serve many vertices.
  r.next.position = {x, y, z};
  r.pending.push_back(r.next);
}

void GL::End() {
  ImmediateRecorder& r = recorder();
  ImmediateDrawList& list = r.list;
  if (!r.drawing) {
    reportOnce(r.reportedEnd, "GL.End without GL.Begin ignored");
    return;
  }
  r.drawing = false;
  // Matrices and material are read here and not at Begin, so a change made in the middle of a run
  // applies to all its vertices.
  ImmediateBatch batch;
  batch.primitive = primitiveOf(r.mode);
  batch.cameraProjection = r.matrices.cameraProjection;
  batch.projection = r.matrices.projection;
  batch.cameraView = r.matrices.cameraView;
  batch.modelView = r.matrices.modelView;
  batch.material = r.material;
  batch.firstVertex = static_cast<std::uint32_t>(list.vertices_.size());
  if (r.mode == QUADS) {
    // Every four corners make two triangles; a last incomplete quad is left out.
    for (std::size_t i = 0; i + 3 < r.pending.size(); i += 4) {
      // Corners 0 1 2 and 0 2 3 share the diagonal from 0 to 2. Ten pending vertices give two
      // quads, so 12 vertices are stored and the last two are dropped.
      const ImmediateVertex* q = &r.pending[i];
      for (const std::size_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) {
        list.vertices_.push_back(q[corner]);
      }
    }
  } else {
    list.vertices_.insert(list.vertices_.end(), r.pending.begin(), r.pending.end());
  }
  batch.vertexCount = static_cast<std::uint32_t>(list.vertices_.size()) - batch.firstVertex;
  r.pending.clear();
  // A run that yields no vertices, such as a quad run with three corners, leaves no batch behind.
  if (batch.vertexCount > 0) {
    list.batches_.push_back(std::move(batch));
  }
}

}  // namespace engine
