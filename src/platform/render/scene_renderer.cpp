#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <cstddef>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/camera.h"
#include "platform/engine/graphics/color_grading.h"
#include "platform/engine/graphics/immediate.h"
#include "platform/engine/graphics/light.h"
#include "platform/engine/graphics/material.h"
#include "platform/engine/graphics/outline_effect.h"
#include "platform/render/primitive_mesh.h"
#include "platform/terrain/terrain.h"

namespace engine::render {
namespace {

constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec2 uUvScale;
uniform float uExtrude;
uniform vec2 uViewport;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vColor = aColor;
  vec4 world = uModel * vec4(aPosition, 1.0);
  vNormal = normalize(uNormalMatrix * aNormal);
  vUv = aUv * uUvScale;
  vec4 clip = uViewProjection * world;
  if (uExtrude > 0.0) {
    // Outlines: grow the shape on screen by a number of pixels, away from its centre. The
    // built-in shapes are convex, so this follows their silhouette even at hard corners.
    vec4 center = uViewProjection * uModel * vec4(0.0, 0.0, 0.0, 1.0);
    vec2 direction = (clip.xy / clip.w - center.xy / center.w) * uViewport;
    float len = length(direction);
    if (len > 1e-6 && clip.w > 0.0) {
      clip.xy += direction / len * uExtrude * 2.0 / uViewport * clip.w;
    }
  }
  gl_Position = clip;
}
)";

constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uTextured;
uniform int uLit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor;
  if (uTextured != 0) {
    base *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
  }
  if (uLit == 0) {
    fragColor = base;
    return;
  }
  float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
  fragColor = vec4(base.rgb * (uAmbient + uLightColor * diffuse), base.a);
}
)";

constexpr const char* kFullScreenVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w - uCameraPosition);
  vec3 zenith = vec3(0.26, 0.45, 0.74);
  vec3 horizon = vec3(0.74, 0.82, 0.90);
  vec3 ground = vec3(0.37, 0.35, 0.33);
  vec3 color = direction.y >= 0.0 ? mix(horizon, zenith, pow(direction.y, 0.5))
                                  : mix(horizon, ground, pow(-direction.y, 0.3));
  fragColor = vec4(color, 1.0);
}
)";

constexpr const char* kGradingFragment = R"(#version 330 core
in vec2 vNdc;
uniform sampler2D uScene;
uniform float uSaturation;
out vec4 fragColor;
void main() {
  vec3 color = texture(uScene, vNdc * 0.5 + 0.5).rgb;
  float luma = dot(color, vec3(0.2126, 0.7152, 0.0722));
  fragColor = vec4(clamp(mix(vec3(luma), color, uSaturation), 0.0, 1.0), 1.0);
}
)";

constexpr const char* kImmediateVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
out vec4 vColor;
out vec2 vUv;
void main() {
  vColor = aColor;
  vUv = aUv;
  gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

constexpr const char* kImmediateFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
uniform int uTextured;
out vec4 fragColor;
void main() {
  fragColor = uTextured != 0 ? vColor * texture(uTexture, vec2(vUv.x, 1.0 - vUv.y)) : vColor;
}
)";

GLenum glPrimitive(ImmediatePrimitive primitive) {
  switch (primitive) {
    case ImmediatePrimitive::Lines:
      return GL_LINES;
    case ImmediatePrimitive::LineStrip:
      return GL_LINE_STRIP;
    case ImmediatePrimitive::TriangleStrip:
      return GL_TRIANGLE_STRIP;
    case ImmediatePrimitive::Triangles:
      break;
  }
  return GL_TRIANGLES;
}

void drawFullScreen(GLuint emptyVao) {
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

const void* byteOffset(std::size_t offset) {
  return reinterpret_cast<const void*>(offset);
}

}  // namespace

RenderTarget::~RenderTarget() {
  release();
}

void RenderTarget::release() {
  if (framebuffer_ != 0) {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &color_);
    glDeleteRenderbuffers(1, &depthStencil_);
  }
  framebuffer_ = color_ = depthStencil_ = 0;
}

void RenderTarget::ensure(int width, int height) {
  if (framebuffer_ != 0 && width == width_ && height == height_) {
    return;
  }
  release();
  width_ = width;
  height_ = height;
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &depthStencil_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            depthStencil_);
}

void RenderTarget::bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
}

SceneRenderer::~SceneRenderer() {
  for (GpuMesh& mesh : meshes_) {
    if (mesh.vao != 0) {
      glDeleteVertexArrays(1, &mesh.vao);
      glDeleteBuffers(1, &mesh.vertices);
      glDeleteBuffers(1, &mesh.indices);
    }
  }
  if (emptyVao_ != 0) {
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &immediateVao_);
    glDeleteBuffers(1, &immediateBuffer_);
  }
}

bool SceneRenderer::init(std::string& error) {
  if (!mesh_.build("mesh", kMeshVertex, kMeshFragment, error) ||
      !sky_.build("sky", kFullScreenVertex, kSkyFragment, error) ||
      !grading_.build("colour grading", kFullScreenVertex, kGradingFragment, error) ||
      !immediate_.build("immediate", kImmediateVertex, kImmediateFragment, error)) {
    return false;
  }
  meshUniforms_ = {
      mesh_.uniform("uModel"),   mesh_.uniform("uViewProjection"), mesh_.uniform("uNormalMatrix"),
      mesh_.uniform("uUvScale"), mesh_.uniform("uExtrude"),        mesh_.uniform("uViewport"),
      mesh_.uniform("uColor"),   mesh_.uniform("uTextured"),       mesh_.uniform("uLit"),
      mesh_.uniform("uToLight"), mesh_.uniform("uLightColor"),     mesh_.uniform("uAmbient"),
      mesh_.uniform("uTexture")};
  uniforms_ = {sky_.uniform("uInverseViewProjection"),
               sky_.uniform("uCameraPosition"),
               grading_.uniform("uScene"),
               grading_.uniform("uSaturation"),
               immediate_.uniform("uMvp"),
               immediate_.uniform("uTextured"),
               immediate_.uniform("uTexture")};

  for (std::size_t type = 0; type < meshes_.size(); ++type) {
    const MeshData data = buildPrimitive(static_cast<PrimitiveType>(type));
    GpuMesh& mesh = meshes_[type];
    glGenVertexArrays(1, &mesh.vao);
    glBindVertexArray(mesh.vao);
    glGenBuffers(1, &mesh.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &mesh.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          byteOffset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          byteOffset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          byteOffset(offsetof(MeshVertex, uv)));
    mesh.count = static_cast<GLsizei>(data.indices.size());
  }

  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &immediateVao_);
  glBindVertexArray(immediateVao_);
  glGenBuffers(1, &immediateBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, immediateBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ImmediateVertex),
                        byteOffset(offsetof(ImmediateVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ImmediateVertex),
                        byteOffset(offsetof(ImmediateVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ImmediateVertex),
                        byteOffset(offsetof(ImmediateVertex, uv)));
  glBindVertexArray(0);
  return true;
}

void SceneRenderer::draw(RenderTarget& frame) {
  scene_.ensure(frame.width(), frame.height());
  scene_.bind();
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  // Lower depth first; among equals, the one enabled first.
  cameras_.clear();
  for (const Camera* camera : Camera::allCameras()) {
    std::size_t at = cameras_.size();
    cameras_.push_back(camera);
    while (at > 0 && camera->depth() < cameras_[at - 1]->depth()) {
      cameras_[at] = cameras_[at - 1];
      --at;
    }
    cameras_[at] = camera;
  }
  for (const Camera* camera : cameras_) {
    drawCamera(*camera);
  }
  const Camera* main = Camera::main();
  drawImmediate(main != nullptr ? main : (cameras_.empty() ? nullptr : cameras_.back()));
  terrains_.keepOnly(terrain::Terrain::all());
  grade(frame);
}

void SceneRenderer::drawCamera(const Camera& camera) {
  const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  switch (camera.clearFlags()) {
    case CameraClearFlags::Skybox:
      glClear(GL_DEPTH_BUFFER_BIT);
      drawSky(camera, viewProjection);
      break;
    case CameraClearFlags::SolidColor: {
      const Color c = camera.backgroundColor();
      glClearColor(c.r, c.g, c.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }

  beginMeshes(viewProjection);
  const Vector3 eye = camera.transform().position();
  const Vector3 forward = camera.transform().forward();
  transparent_.clear();
  for (const MeshRenderer* renderer : MeshRenderer::all()) {
    if (!camera.drawsLayer(renderer->gameObject().layer())) {
      continue;
    }
    const Color color = renderer->material() ? renderer->material()->color() : Color::white();
    if (color.a < 1) {
      transparent_.push_back(
          {renderer, Vector3::Dot(renderer->transform().position() - eye, forward)});
      continue;
    }
    drawMesh(*renderer, color, true);
  }
  for (terrain::Terrain* terrain : terrain::Terrain::all()) {
    if (camera.drawsLayer(terrain->gameObject().layer())) {
      drawTerrain(*terrain);
    }
  }
  if (!transparent_.empty()) {
    // Farthest first, blended over what is behind, without hiding one another.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Transparent& t : transparent_) {
      drawMesh(*t.renderer, t.renderer->material()->color(), true);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  const OutlineEffect* outline = camera.gameObject().getComponent<OutlineEffect>();
  if (outline != nullptr && outline->isActiveAndEnabled() && !outline->outlined().empty()) {
    drawOutlines(camera, viewProjection);
  }
}

void SceneRenderer::drawSky(const Camera& camera, const Matrix4x4& viewProjection) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  sky_.use();
  Shader::set(uniforms_.skyInverseViewProjection, viewProjection.inverse());
  Shader::set(uniforms_.skyCameraPosition, camera.transform().position());
  drawFullScreen(emptyVao_);
}

void SceneRenderer::beginMeshes(const Matrix4x4& viewProjection) {
  mesh_.use();
  const MeshUniforms& u = meshUniforms_;
  Shader::set(u.viewProjection, viewProjection);
  Shader::set(u.viewport,
              Vector2{static_cast<float>(scene_.width()), static_cast<float>(scene_.height())});
  Shader::set(u.extrude, 0.0f);
  Shader::set(u.texture, 0);
  const Light* light = Light::main();
  if (light != nullptr) {
    const Color c = light->color();
    const float i = light->intensity();
    Shader::set(u.toLight, -light->transform().forward().normalized());
    Shader::set(u.lightColor, Vector3{c.r * i, c.g * i, c.b * i});
  } else {
    Shader::set(u.toLight, Vector3::up());
    Shader::set(u.lightColor, Vector3::zero());
  }
  const Color ambient = RenderSettings::currentAmbientLight();
  Shader::set(u.ambient, Vector3{ambient.r, ambient.g, ambient.b});
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The view matrix mirrors the engine's left-handed world into GL's right-handed view space,
  // which turns outward-facing triangles clockwise on screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  // Shapes without vertex colours draw in their material's colour alone.
  glVertexAttrib4f(3, 1, 1, 1, 1);
}

void SceneRenderer::setModel(const Transform& transform) {
  const MeshUniforms& u = meshUniforms_;
  const Matrix4x4 model = transform.localToWorldMatrix();
  const Matrix4x4 inverse = model.inverse();
  // The inverse transpose keeps normals at right angles to surfaces under uneven scale.
  float normalMatrix[9];
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) {
      normalMatrix[c * 3 + r] = inverse.at(c, r);
    }
  }
  Shader::set(u.model, model);
  glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, normalMatrix);
}

void SceneRenderer::drawTerrain(terrain::Terrain& terrain) {
  const MeshUniforms& u = meshUniforms_;
  setModel(terrain.transform());
  Shader::set(u.color, Color::white());
  Shader::set(u.lit, 1);
  Shader::set(u.textured, 0);
  Shader::set(u.uvScale, Vector2{1, 1});
  const TerrainMeshes::Mesh& mesh = terrains_.get(terrain);
  glBindVertexArray(mesh.vao);
  glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
}

void SceneRenderer::drawMesh(const MeshRenderer& renderer, Color color, bool lit) {
  const MeshUniforms& u = meshUniforms_;
  setModel(renderer.transform());
  Shader::set(u.color, color);
  Shader::set(u.lit, lit ? 1 : 0);
  const MaterialRef& material = renderer.material();
  GLuint texture = 0;
  if (material != nullptr && !material->texture().empty()) {
    texture = textures_.get(material, material->texture(), true).id;
  }
  Shader::set(u.textured, texture != 0 ? 1 : 0);
  Shader::set(u.uvScale, material != nullptr ? material->textureScale() : Vector2{1, 1});
  if (texture != 0) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
  }
  const GpuMesh& mesh = meshes_[static_cast<std::size_t>(renderer.mesh())];
  glBindVertexArray(mesh.vao);
  glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
}

void SceneRenderer::drawOutlines(const Camera& camera, const Matrix4x4& viewProjection) {
  const OutlineEffect& effect = *camera.gameObject().getComponent<OutlineEffect>();
  outlined_.clear();
  for (const Handle<GameObject>& handle : effect.outlined()) {
    if (const GameObject* object = handle.get()) {
      object->getComponentsInChildren(outlined_);
    }
  }
  std::erase_if(outlined_, [&camera](const MeshRenderer* r) {
    return !r->isActiveAndEnabled() || !camera.drawsLayer(r->gameObject().layer());
  });
  if (outlined_.empty()) {
    return;
  }
  beginMeshes(viewProjection);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_STENCIL_TEST);
  glClear(GL_STENCIL_BUFFER_BIT);
  // Mark the objects' own pixels, then draw the grown shapes everywhere but there.
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  for (const MeshRenderer* renderer : outlined_) {
    drawMesh(*renderer, Color::white(), false);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Both sides of the grown shape: its back faces make the rim beside the silhouette.
  glDisable(GL_CULL_FACE);
  Shader::set(meshUniforms_.extrude, effect.lineWidth());
  for (const MeshRenderer* renderer : outlined_) {
    drawMesh(*renderer, effect.lineColor(), false);
  }
  Shader::set(meshUniforms_.extrude, 0.0f);
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
}

void SceneRenderer::drawImmediate(const Camera* camera) {
  const ImmediateDrawList& list = GL::drawList();
  if (!Engine::exists() || list.frame() != Engine::current().clock().frameCount() ||
      list.batches().empty()) {
    return;
  }
  const auto vertices = list.vertices();
  glBindVertexArray(immediateVao_);
  glBindBuffer(GL_ARRAY_BUFFER, immediateBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
               GL_STREAM_DRAW);
  immediate_.use();
  const GLint mvp = uniforms_.immediateMvp;
  const GLint textured = uniforms_.immediateTextured;
  Shader::set(uniforms_.immediateTexture, 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const Matrix4x4 cameraView = camera != nullptr ? camera->worldToCameraMatrix() : Matrix4x4{};
  const Matrix4x4 cameraProjection = camera != nullptr ? camera->projectionMatrix() : Matrix4x4{};
  for (const ImmediateBatch& batch : list.batches()) {
    const Matrix4x4& projection = batch.cameraProjection ? cameraProjection : batch.projection;
    const Matrix4x4 view = batch.cameraView ? cameraView * batch.modelView : batch.modelView;
    Shader::set(mvp, projection * view);
    GLuint texture = 0;
    if (const std::shared_ptr<const Material> material = batch.material.lock();
        material != nullptr && !material->texture().empty()) {
      texture = textures_.get(material, material->texture(), true).id;
    }
    Shader::set(textured, texture != 0 ? 1 : 0);
    if (texture != 0) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, texture);
    }
    glDrawArrays(glPrimitive(batch.primitive), static_cast<GLint>(batch.firstVertex),
                 static_cast<GLsizei>(batch.vertexCount));
  }
  glDisable(GL_BLEND);
}

void SceneRenderer::grade(RenderTarget& frame) {
  frame.bind();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  grading_.use();
  Shader::set(uniforms_.gradingScene, 0);
  Shader::set(uniforms_.gradingSaturation, 1 + ColorGrading::currentSaturation() / 100);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_.color());
  drawFullScreen(emptyVao_);
}

}  // namespace engine::render
