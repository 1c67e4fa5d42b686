/*
 * Draws one frame of the scene with OpenGL into an offscreen target, then writes it with adjusted
 * saturation to the caller's frame. init has to succeed before draw is called. Each draw gathers
 * the mesh renderers into a sorted item list, renders the shadow map from it, then the cameras by
 * depth, the immediate-mode batches and the final grading. Shapes are drawn instanced: a pass
 * fills an instance buffer and a matching list of runs, uploads once and issues one draw call per
 * run. The passes share GL state, so the mesh passes start from the baseline set by beginMeshes.
 */
#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/camera.h"
#include "platform/engine/graphics/color_grading.h"
#include "platform/engine/graphics/immediate.h"
#include "platform/engine/graphics/light.h"
#include "platform/engine/graphics/material.h"
#include "platform/engine/graphics/outline_effect.h"
#include "platform/render/frustum.h"
#include "platform/render/mesh_vertex_layout.h"
#include "platform/render/primitive_mesh.h"
#include "platform/terrain/terrain.h"

namespace engine::render {
namespace {

// Locations 0 to 3 describe a vertex and 4 to 9 an instance; kDepthVertex reads the same vertex
// arrays, so the numbers must agree. The iModel vectors are matrix columns, which makes model[3]
// the shape's origin. Outline growth is given in pixels: the screen is 2 units wide after the
// divide by w, so 3 pixels on a 1200 pixel wide target become 3 * 2 / 1200 = 0.005, and the factor
// clip.w cancels the divide that GL does later.
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iSurface;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec2 uUvScale;
uniform float uExtrude;
uniform vec2 uViewport;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
out vec4 vLight;
flat out vec2 vSurface;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vColor = aColor * iColor;
  vSurface = iSurface.xy;
  vec4 world = model * vec4(aPosition, 1.0);
  // The inverse transpose keeps normals at right angles to surfaces under uneven scale.
  vNormal = normalize(transpose(inverse(mat3(model))) * aNormal);
  vUv = aUv * uUvScale;
  vWorld = world.xyz;
  vLight = uLightViewProjection * world;
  vec4 clip = uViewProjection * world;
  if (uExtrude > 0.0) {
    // Outlines: grow the shape on screen by a number of pixels, away from its centre. The
    // built-in shapes are convex, so this follows their silhouette even at hard corners.
    vec4 center = uViewProjection * model[3];
    vec2 direction = (clip.xy / clip.w - center.xy / center.w) * uViewport;
    float len = length(direction);
    if (len > 1e-6 && clip.w > 0.0) {
      clip.xy += direction / len * uExtrude * 2.0 / uViewport * clip.w;
    }
  }
  gl_Position = clip;
}
)";

// vSurface.x picks the paint: up to 0.5 is plain colour, above 1.5 is mottling alone, and values
// between may add detail by vSurface.y, the size. Block joints need a size over 2.5 and blotches
// one of at most 1.3, so a shape does not get both. Points outside the shadow map count as lit.
// Fog grows linearly: with a range of 50 to 150, a distance of 100 gives 0.5. Unlit drawing
// returns before light, shadow and fog, which keeps outline colours exact.
constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
in vec4 vLight;
flat in vec2 vSurface;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform sampler2D uNoise;
uniform int uTextured;
uniform int uLit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uShadowed;
uniform float uShadowStrength;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;

// A tiling value noise (the renderer's own picture), read on the plane the surface faces most.
float noise(vec3 p, vec3 n) {
  vec3 a = abs(n);
  vec2 uv = a.y >= a.x && a.y >= a.z ? p.xz : (a.x >= a.z ? p.zy : p.xy);
  return texture(uNoise, uv).r;
}

// Paint without textures, from the surface's place in the world: mottled ground, coursed
// blocks on big upright faces, camouflage blotches on small olive parts (uniforms).
vec3 pattern(vec3 base, vec3 n, vec3 p, float kind, float size) {
  float broad = noise(p * 0.028, n);
  float fine = noise(p * 0.23 + vec3(0.5), n);
  vec3 color = base * (0.88 + 0.2 * broad + 0.1 * fine);
  float up = smoothstep(0.55, 0.9, n.y);
  color = mix(color, color * vec3(1.04, 1.02, 0.92), up * smoothstep(0.5, 0.75, broad));
  if (kind > 1.5) {
    return color;
  }
  float upright = 1.0 - smoothstep(0.2, 0.5, abs(n.y));
  if (size > 2.5 && upright > 0.0) {
    vec2 q = vec2(dot(p.xz, normalize(vec2(n.z, -n.x) + 1e-5)), p.y);
    float row = floor(q.y / 0.6);
    float x = fract(q.x / 1.2 + row * 0.5);
    float y = fract(q.y / 0.6);
    float joint = min(min(x, 1.0 - x) * 1.2, min(y, 1.0 - y) * 0.6);
    color *= 1.0 - upright * 0.12 * (1.0 - smoothstep(0.012, 0.03, joint));
  }
  float value = max(base.r, max(base.g, base.b));
  float chroma = value - min(base.r, min(base.g, base.b));
  float cloth = step(size, 1.3) * step(0.15, value) * step(value, 0.62) * step(base.b, base.g) *
                step(base.r, base.g * 1.05) *
                step(0.12, chroma / max(value, 1e-3));
  if (cloth < 0.5) {
    return color;
  }
  float blotch = smoothstep(0.5, 0.58, noise(p * 0.37 + vec3(0.25), n));
  return mix(color, color * vec3(0.7, 0.74, 0.68), blotch);
}

float lightReaching(vec3 n) {
  if (uShadowed == 0) {
    return 1.0;
  }
  // The light's projection is orthographic: no division by w.
  vec3 s = vLight.xyz * 0.5 + 0.5;
  if (s.x <= 0.0 || s.y <= 0.0 || s.x >= 1.0 || s.y >= 1.0 || s.z >= 1.0) {
    return 1.0;
  }
  float slope = 1.0 - clamp(dot(n, uToLight), 0.0, 1.0);
  // One lookup: the map blends the four nearest comparisons, which softens the edge.
  float lit = texture(uShadowMap, vec3(s.xy, s.z - (0.0002 + 0.001 * slope)));
  // Shadows fade out towards the edge of the area the map covers.
  vec2 edge = min(s.xy, 1.0 - s.xy);
  float fade = smoothstep(0.0, 0.08, min(edge.x, edge.y));
  return mix(1.0, lit, uShadowStrength * fade);
}

void main() {
  vec4 base = vColor;
  if (uTextured != 0) {
    base *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
  }
  if (uLit == 0) {
    fragColor = base;
    return;
  }
  vec3 n = normalize(vNormal);
  vec3 albedo = vSurface.x > 0.5 ? pattern(base.rgb, n, vWorld, vSurface.x, vSurface.y) : base.rgb;
  float diffuse = max(dot(n, uToLight), 0.0);
  if (diffuse > 0.0) {
    diffuse *= lightReaching(n);
  }
  vec3 color = albedo * (uAmbient + uLightColor * diffuse);
  if (uFog != 0) {
    float distance = length(vWorld - uCameraPosition);
    float fog = clamp((distance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    color = mix(color, uFogColor, fog);
  }
  fragColor = vec4(color, base.a);
}
)";

// Uses the vertex arrays of the mesh shader but reads just the position and the model matrix, so
// these locations must stay equal to those in kMeshVertex.
constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * mat4(iModel0, iModel1, iModel2, iModel3) *
                vec4(aPosition, 1.0);
}
)";

// GL writes the depth by itself, so the fragment stage has nothing to put out.
constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Makes one triangle from the vertex number alone: (-1, -1), (3, -1) and (-1, 3). It covers the
// whole screen square from -1 to 1, and the parts beyond are clipped away.
constexpr const char* kFullScreenVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Each pixel is carried back to a point on the far plane, and the line from the camera to that
// point gives the view direction. Its height picks the colour: 0 is the horizon, and 0.25 upward
// gives the square root 0.5, halfway to the top colour.
constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w - uCameraPosition);
  vec3 color = direction.y >= 0.0 ? mix(uHorizon, uTop, pow(direction.y, 0.5))
                                  : mix(uHorizon, uGround, pow(-direction.y, 0.3));
  fragColor = vec4(color, 1.0);
}
)";

// Mixes between the pixel's grey value and its colour. A saturation of 0 leaves grey, 1 changes
// nothing, and more than 1 moves past the original colour, which can leave the valid range and is
// why the result is clamped.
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

// The flip of v is the same as in the mesh shader, so a material's texture stands the same way up
// in both.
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

// Triangles breaks out to the last return, which also serves as the fallback for a value outside
// the enum.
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

// A core profile context draws nothing without a vertex array bound, even when the shader reads no
// attributes, so an empty one is bound here.
void drawFullScreen(GLuint emptyVao) {
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

// GL takes the offset into the bound buffer through a pointer parameter; the result is a number in
// disguise and must not be dereferenced.
const void* byteOffset(std::size_t offset) {
  return reinterpret_cast<const void*>(offset);
}

// By PrimitiveType: the radius of a sphere holding the unit shape, and its longest side.
constexpr std::array<float, 6> kShapeRadius = {0.8661f, 0.5f, 1.0f, 1.1181f, 7.0711f, 0.7072f};
// Both tables are indexed by the shape's enum value, so a new PrimitiveType needs an entry in
// each, in enum order.
constexpr std::array<float, 6> kShapeSize = {1, 1, 2, 2, 10, 1};

}  // namespace

RenderTarget::~RenderTarget() {
  release();
}

// The three objects are created together, so framebuffer_ alone tells whether they exist. Clearing
// the ids lets ensure and the destructor call this on an empty target. The GL context must be
// current.
void RenderTarget::release() {
  if (framebuffer_ != 0) {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &color_);
    glDeleteRenderbuffers(1, &depthStencil_);
  }
  framebuffer_ = color_ = depthStencil_ = 0;
}

// Allocates only on first use or when the size changes, so it can be called each frame. A new
// framebuffer is left bound, but the early return binds nothing; callers need bind() in both
// cases.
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
  // The texture has no mipmaps, and GL's default minifying filter would treat it as incomplete.
  // Nearest is enough for the grading pass, where source and destination have the same size and
  // one texel lands on one pixel.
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
  // Depth and stencil share one buffer. The stencil half is what drawOutlines uses to mark pixels.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            depthStencil_);
}

// GL keeps one viewport for all framebuffers, so it has to be set along with the binding or the
// size of the previous target would stay in force.
void RenderTarget::bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
}

// Needs the GL context to be current still. emptyVao_ stands for the immediate objects too, since
// init creates them together.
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

// Stops at the first program that does not build and returns false before any mesh or buffer is
// made.
bool SceneRenderer::init(std::string& error) {
  if (!mesh_.build("mesh", kMeshVertex, kMeshFragment, error) ||
      !depth_.build("shadow depth", kDepthVertex, kDepthFragment, error) ||
      !sky_.build("sky", kFullScreenVertex, kSkyFragment, error) ||
      !grading_.build("colour grading", kFullScreenVertex, kGradingFragment, error) ||
      !immediate_.build("immediate", kImmediateVertex, kImmediateFragment, error)) {
    return false;
  }
  // Locations are assigned by position, so this list must follow the field order of the uniform
  // struct. Two swapped entries would still compile and send values to the wrong uniforms.
  meshUniforms_ = {mesh_.uniform("uViewProjection"),
                   mesh_.uniform("uUvScale"),
                   mesh_.uniform("uExtrude"),
                   mesh_.uniform("uViewport"),
                   mesh_.uniform("uTextured"),
                   mesh_.uniform("uLit"),
                   mesh_.uniform("uToLight"),
                   mesh_.uniform("uLightColor"),
                   mesh_.uniform("uAmbient"),
                   mesh_.uniform("uTexture"),
                   mesh_.uniform("uShadowMap"),
                   mesh_.uniform("uNoise"),
                   mesh_.uniform("uShadowed"),
                   mesh_.uniform("uShadowStrength"),
                   mesh_.uniform("uLightViewProjection"),
                   mesh_.uniform("uCameraPosition"),
                   mesh_.uniform("uFog"),
                   mesh_.uniform("uFogColor"),
                   mesh_.uniform("uFogRange")};
  // The same positional rule holds here, across four programs: depth, sky, grading and immediate.
  uniforms_ = {depth_.uniform("uLightViewProjection"),
               sky_.uniform("uInverseViewProjection"),
               sky_.uniform("uCameraPosition"),
               sky_.uniform("uTop"),
               sky_.uniform("uHorizon"),
               sky_.uniform("uGround"),
               grading_.uniform("uScene"),
               grading_.uniform("uSaturation"),
               immediate_.uniform("uMvp"),
               immediate_.uniform("uTextured"),
               immediate_.uniform("uTexture")};

  // The loop index is the enum value, which lets the draw code find a shape with meshes_[run.mesh]
  // and no lookup.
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
    // The vertex array records the index buffer binding, so its vertex array has to be bound at
    // this point. Drawing later needs only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // Attribute pointers remember the buffer bound to GL_ARRAY_BUFFER when they are set, so this
    // must run while mesh.vertices is still bound.
    bindMeshVertexAttributes();
    InstanceBuffer::enableOn(mesh.vao);
    mesh.count = static_cast<GLsizei>(data.indices.size());
  }

  noise_.create();
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &immediateVao_);
  // The layout is recorded once; drawImmediate refills immediateBuffer_ each time without setting
  // the pointers again. Locations 0, 1 and 2 must match kImmediateVertex.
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

// The caller must have sized frame with ensure already. Until grade writes the finished picture
// into it, frame only supplies the width and height for scene_.
void SceneRenderer::draw(RenderTarget& frame) {
  // Counts start over with each frame and add up over all passes, so a shape seen by two cameras
  // counts twice as drawn.
  stats_ = {};
  // Lower depth first; among equals, the one enabled first.
  cameras_.clear();
  for (const Camera* camera : Camera::allCameras()) {
    // One step of an insertion sort. With depths 0 and 5 in the list, a new camera of depth 2
    // moves 5 up one place and lands at index 1. The strict comparison stops at equal depths,
    // which keeps their order.
    std::size_t at = cameras_.size();
    cameras_.push_back(camera);
    while (at > 0 && camera->depth() < cameras_[at - 1]->depth()) {
      cameras_[at] = cameras_[at - 1];
      --at;
    }
    cameras_[at] = camera;
  }
  const Camera* main = Camera::main();
  // With no main camera, the one drawn last takes its part: it sets the sorting distances, the
  // area of the shadow map and the matrices for immediate batches.
  if (main == nullptr && !cameras_.empty()) {
    main = cameras_.back();
  }
  // Must come before the shadow and camera passes, which both walk items_ and opaque_.
  collect(main);
  const Light* light = Light::main();
  shadowsDrawn_ = false;
  // The map is fitted to a camera, so both a camera and a light are needed. At zero strength or
  // intensity the shadows could not be seen, and the pass is skipped.
  if (main != nullptr && light != nullptr && light->shadows() && light->shadowStrength() > 0 &&
      light->intensity() > 0) {
    drawShadows(*main, *light);
  }

  scene_.ensure(frame.width(), frame.height());
  scene_.bind();
  // glClear obeys the scissor test and the write masks, so these are reset first; leftovers from
  // earlier drawing would make it clear only part of the target.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  for (const Camera* camera : cameras_) {
    drawCamera(*camera);
  }
  // Comes after all cameras, so immediate drawing lies on top of the whole scene and is still
  // graded with it.
  drawImmediate(main);
  terrains_.keepOnly(terrain::Terrain::all());
  grade(frame);
}

// Takes one snapshot of the renderers for the whole frame, so the passes share matrices, bounds
// and textures. Without a camera, distances are measured from the origin. They only order the
// opaque shapes; each camera works out its own order for transparent ones.
void SceneRenderer::collect(const Camera* main) {
  const Vector3 eye = main != nullptr ? main->transform().position() : Vector3::zero();
  items_.clear();
  opaque_.clear();
  for (const MeshRenderer* renderer : MeshRenderer::all()) {
    const MaterialRef& material = renderer->material();
    Item item{};
    item.renderer = renderer;
    item.model = renderer->transform().localToWorldMatrix();
    item.color = material != nullptr ? material->color() : Color::white();
    item.mesh = static_cast<std::size_t>(renderer->mesh());
    item.layer = renderer->gameObject().layer();
    item.texture = 0;
    item.uvScale = material != nullptr ? material->textureScale() : Vector2{1, 1};
    if (material != nullptr && !material->texture().empty()) {
      item.texture = textures_.get(material, material->texture(), true).id;
    }
    // The widest stretch of the model's axes bounds the shape's sphere.
    const Matrix4x4& m = item.model;
    // The first three columns of the matrix are the model's axes in the world. With scales of 1, 3
    // and 2 the widest is 3, so a shape of radius 0.5 gets a bounding sphere of radius 1.5.
    float widest = 0;
    for (int c = 0; c < 3; ++c) {
      widest = std::max(widest, Vector3{m.at(0, c), m.at(1, c), m.at(2, c)}.magnitude());
    }
    item.size = widest * kShapeSize[item.mesh];
    item.radius = widest * kShapeRadius[item.mesh];
    item.center = {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
    // The squared distance sorts the same way as the distance and saves a square root.
    item.distance = (item.center - eye).sqrMagnitude();
    // drawCamera picks transparent items with the opposite test. The two must stay complementary,
    // or a shape would be drawn twice or left out. Shadow casters come from opaque_ as well, so
    // shapes below full alpha cast none.
    if (item.color.a >= 1) {
      opaque_.push_back(items_.size());
    }
    items_.push_back(item);
  }
  // Equal shapes with equal textures end up side by side, which lets addRun merge them into one
  // draw call. Within a group the nearest come first, so the depth test can reject hidden pixels
  // early. Sorting indices avoids moving the large items.
  std::sort(opaque_.begin(), opaque_.end(), [this](std::size_t a, std::size_t b) {
    const Item& x = items_[a];
    const Item& y = items_[b];
    if (x.mesh != y.mesh) {
      return x.mesh < y.mesh;
    }
    return x.texture != y.texture ? x.texture < y.texture : x.distance < y.distance;
  });
}

// first is the index the next instance will get, so callers add the run just before they add the
// instance. A run with first 4 and count 3 accepts instance 7 and grows to 4. The texture scale
// matters only with a texture, since untextured drawing does not sample.
void SceneRenderer::addRun(std::vector<Run>& runs, const Item& item, GLsizei first) {
  if (!runs.empty()) {
    Run& last = runs.back();
    if (last.mesh == item.mesh && last.texture == item.texture &&
        (item.texture == 0 || last.uvScale == item.uvScale) && last.first + last.count == first) {
      ++last.count;
      return;
    }
  }
  runs.push_back({item.mesh, item.texture, item.uvScale, first, 1});
}

// Fills the one shadow map that all cameras of this frame share. Layers are filtered by the given
// camera alone, so shapes it does not draw cast no shadow in the other views either.
void SceneRenderer::drawShadows(const Camera& camera, const Light& light) {
  const WorldLook& look = RenderSettings::currentLook();
  shadows_.fit(camera, light, look.shadowDistance);
  casters_.clear();
  casterRuns_.clear();
  for (const std::size_t index : opaque_) {
    const Item& item = items_[index];
    if (!camera.drawsLayer(item.layer) || !shadows_.reaches(item.center, item.radius)) {
      continue;
    }
    // Shadows do not care about textures: one run per shape.
    Item shape = item;
    shape.texture = 0;
    addRun(casterRuns_, shape, casters_.size());
    casters_.add(item.model, item.color, InstanceBuffer::kPlain, item.size);
  }
  stats_.shadowCasters = casters_.size();
  // The instances go to the GPU in one piece once the list is complete; the runs below refer to
  // positions in it.
  casters_.upload();

  shadows_.begin();
  depth_.use();
  Shader::set(uniforms_.depthLightViewProjection, shadows_.lightViewProjection());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  // Both sides, pushed back a little, so that open shapes cast and lit faces do not shadow
  // themselves.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The first value grows with the slope of the face as seen from the light, and the second is a
  // fixed number of the smallest depth steps. Faces at a steep angle, where self-shadowing is
  // strongest, are pushed back further.
  glPolygonOffset(1.5f, 3.0f);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  for (const Run& run : casterRuns_) {
    const GpuMesh& mesh = meshes_[run.mesh];
    glBindVertexArray(mesh.vao);
    // This draw call has no parameter for a first instance, so the instance attributes are aimed
    // at the start of the run instead. They belong to the bound vertex array, hence the order:
    // bind, point, draw.
    casters_.point(run.first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr, run.count);
    ++stats_.drawCalls;
  }
  for (terrain::Terrain* terrain : terrain::Terrain::all()) {
    if (camera.drawsLayer(terrain->gameObject().layer())) {
      const TerrainMeshes::Mesh& mesh = terrains_.get(*terrain);
      glBindVertexArray(mesh.vao);
      // Terrain is drawn singly, so its matrix, colour and surface are given as constant
      // attributes in place of an instance buffer.
      InstanceBuffer::setConstant(terrain->transform().localToWorldMatrix(), Color::white(),
                                  InstanceBuffer::kGround, 0);
      glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
      ++stats_.drawCalls;
    }
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // No later pass turns this off, so leaving it on would shift the depths of everything the
  // cameras draw.
  glDisable(GL_POLYGON_OFFSET_FILL);
  // beginMeshes reads both values. When the pass is skipped the strength keeps an old value, which
  // has no effect because the shader then ignores the map.
  shadowsDrawn_ = true;
  shadowStrength_ = light.shadowStrength();
}

// Clears as the camera asks, then draws opaque shapes, terrain, transparent shapes and outlines in
// that order. Transparent shapes blend with what is already in the target, so everything solid has
// to be there first.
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
    // Depth keeps the picture of earlier cameras but draws over it. Nothing keeps their depth
    // values too, so shapes from both cameras can hide one another.
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }

  const Vector3 eye = camera.transform().position();
  const Vector3 forward = camera.transform().forward();
  const Frustum frustum(viewProjection);
  instances_.clear();
  runs_.clear();
  // Walking the sorted list keeps equal shapes adjacent even after some are skipped, so their
  // instances still merge into runs.
  for (const std::size_t index : opaque_) {
    const Item& item = items_[index];
    if (!camera.drawsLayer(item.layer)) {
      continue;
    }
    if (!frustum.intersectsSphere(item.center, item.radius)) {
      ++stats_.shapesCulled;
      continue;
    }
    addRun(runs_, item, instances_.size());
    instances_.add(item.model, item.color, InstanceBuffer::kObject, item.size);
  }
  // Marks the split in the shared list: runs before it are opaque, runs from it on are
  // transparent. Both kinds use one upload.
  const std::size_t opaqueRuns = runs_.size();
  transparent_.clear();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (item.color.a >= 1 || !camera.drawsLayer(item.layer)) {
      continue;
    }
    if (!frustum.intersectsSphere(item.center, item.radius)) {
      ++stats_.shapesCulled;
      continue;
    }
    // Depth is measured along the view direction, not as distance: an item 3 to the right and 4
    // ahead has depth 4, not 5.
    transparent_.push_back({i, Vector3::Dot(item.center - eye, forward)});
  }
  // Farthest first, blended over what is behind, without hiding one another.
  std::sort(transparent_.begin(), transparent_.end(),
            [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });
  for (const Transparent& t : transparent_) {
    const Item& item = items_[t.item];
    // Each item gets its own run here, so the draw calls follow the sorted order one to one.
    runs_.push_back({item.mesh, item.texture, item.uvScale, instances_.size(), 1});
    instances_.add(item.model, item.color, InstanceBuffer::kObject, item.size);
  }
  // Counted before the outlines, because drawOutlines clears and refills instances_.
  stats_.shapesDrawn += instances_.size();
  instances_.upload();

  beginMeshes(viewProjection, eye);
  drawRuns(instances_, runs_, 0, opaqueRuns);
  for (terrain::Terrain* terrain : terrain::Terrain::all()) {
    if (camera.drawsLayer(terrain->gameObject().layer())) {
      drawTerrain(*terrain);
    }
  }
  if (opaqueRuns < runs_.size()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent shapes are still tested against the depth of solid ones but store none, so one
    // behind another is not cut out.
    glDepthMask(GL_FALSE);
    drawRuns(instances_, runs_, opaqueRuns, runs_.size());
    // Writing must be on again before the next camera, since clearing the depth buffer obeys this
    // mask.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  const OutlineEffect* outline = camera.gameObject().getComponent<OutlineEffect>();
  // drawOutlines fetches the same component and uses it without a null test, relying on this
  // check.
  if (outline != nullptr && outline->isActiveAndEnabled() && !outline->outlined().empty()) {
    drawOutlines(camera, viewProjection);
  }
}

void SceneRenderer::drawSky(const Camera& camera, const Matrix4x4& viewProjection) {
  const WorldLook& look = RenderSettings::currentLook();
  // With the depth test off GL writes no depth either, so the sky leaves the cleared depth values
  // alone.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  sky_.use();
  Shader::set(uniforms_.skyInverseViewProjection, viewProjection.inverse());
  Shader::set(uniforms_.skyCameraPosition, camera.transform().position());
  const auto rgb = [](Color c) { return Vector3{c.r, c.g, c.b}; };
  Shader::set(uniforms_.skyTop, rgb(look.skyTopColor));
  Shader::set(uniforms_.skyHorizon, rgb(look.skyHorizonColor));
  Shader::set(uniforms_.skyGround, rgb(look.skyGroundColor));
  drawFullScreen(emptyVao_);
}

// Sets the program, uniforms and GL state that mesh drawing starts from, whatever the previous
// pass left behind. Texture use and scale are left out, as drawRuns and drawTerrain set them.
// Callers change single values afterwards, as drawOutlines does with lit and extrude.
void SceneRenderer::beginMeshes(const Matrix4x4& viewProjection, Vector3 eye) {
  mesh_.use();
  const MeshUniforms& u = meshUniforms_;
  Shader::set(u.viewProjection, viewProjection);
  Shader::set(u.viewport,
              Vector2{static_cast<float>(scene_.width()), static_cast<float>(scene_.height())});
  Shader::set(u.extrude, 0.0f);
  // Texture units are fixed: 0 for the material's texture, 1 for the shadow map, 2 for the noise.
  Shader::set(u.texture, 0);
  Shader::set(u.shadowMap, 1);
  Shader::set(u.noise, 2);
  Shader::set(u.lit, 1);
  const Light* light = Light::main();
  if (light != nullptr) {
    const Color c = light->color();
    const float i = light->intensity();
    // The light's forward is the way its rays travel; the shader wants the direction from the
    // surface back to the light. Intensity is multiplied into the colour, so the shader needs no
    // separate value.
    Shader::set(u.toLight, -light->transform().forward().normalized());
    Shader::set(u.lightColor, Vector3{c.r * i, c.g * i, c.b * i});
  } else {
    // A black light leaves just the ambient part. The direction still has to be a unit vector, as
    // the shader uses it in dot products.
    Shader::set(u.toLight, Vector3::up());
    Shader::set(u.lightColor, Vector3::zero());
  }
  const Color ambient = RenderSettings::currentAmbientLight();
  Shader::set(u.ambient, Vector3{ambient.r, ambient.g, ambient.b});
  Shader::set(u.shadowed, shadowsDrawn_ ? 1 : 0);
  Shader::set(u.shadowStrength, shadowStrength_);
  Shader::set(u.lightViewProjection, shadows_.lightViewProjection());
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowsDrawn_ ? shadows_.texture() : 0);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, noise_.id());
  // Unit 0 stays active from here on, because drawRuns binds material textures without choosing a
  // unit.
  glActiveTexture(GL_TEXTURE0);
  const WorldLook& look = RenderSettings::currentLook();
  Shader::set(u.cameraPosition, eye);
  Shader::set(u.fog, look.fog ? 1 : 0);
  Shader::set(u.fogColor, Vector3{look.fogColor.r, look.fogColor.g, look.fogColor.b});
  Shader::set(u.fogRange, Vector2{look.fogStartDistance, look.fogEndDistance});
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

// Draws the runs from `from` up to but not including `to`. The instances must be uploaded and
// beginMeshes called beforehand. It changes no blend, depth or stencil state, so one loop serves
// opaque, transparent and outline drawing.
void SceneRenderer::drawRuns(const InstanceBuffer& instances, const std::vector<Run>& runs,
                             std::size_t from, std::size_t to) {
  const MeshUniforms& u = meshUniforms_;
  // These two mirror what GL has been told, to skip repeated calls. The uniforms are reset to
  // match, and starting from 0 makes the first textured run bind its texture whatever was bound
  // before.
  GLuint bound = 0;
  bool textured = false;
  Shader::set(u.textured, 0);
  Shader::set(u.uvScale, Vector2{1, 1});
  for (std::size_t i = from; i < to; ++i) {
    const Run& run = runs[i];
    if ((run.texture != 0) != textured) {
      textured = run.texture != 0;
      Shader::set(u.textured, textured ? 1 : 0);
    }
    if (textured) {
      // Set for each textured run, since neighbouring runs may share a texture and differ only in
      // scale.
      Shader::set(u.uvScale, run.uvScale);
      if (run.texture != bound) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        bound = run.texture;
      }
    }
    const GpuMesh& mesh = meshes_[run.mesh];
    glBindVertexArray(mesh.vao);
    instances.point(run.first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr, run.count);
    ++stats_.drawCalls;
  }
}

// Runs between two calls of drawRuns, so it turns texturing off itself in case the last opaque run
// had a texture. The white instance colour leaves the mesh's own colours unchanged in the shader's
// product.
void SceneRenderer::drawTerrain(terrain::Terrain& terrain) {
  const MeshUniforms& u = meshUniforms_;
  Shader::set(u.textured, 0);
  Shader::set(u.uvScale, Vector2{1, 1});
  const TerrainMeshes::Mesh& mesh = terrains_.get(terrain);
  glBindVertexArray(mesh.vao);
  InstanceBuffer::setConstant(terrain.transform().localToWorldMatrix(), Color::white(),
                              InstanceBuffer::kGround, 0);
  glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
}

// Runs last for a camera and reuses instances_ and runs_, whose contents have been drawn by then.
// Handles whose object is gone give null and are passed over.
void SceneRenderer::drawOutlines(const Camera& camera, const Matrix4x4& viewProjection) {
  const OutlineEffect& effect = *camera.gameObject().getComponent<OutlineEffect>();
  outlined_.clear();
  for (const Handle<GameObject>& handle : effect.outlined()) {
    if (const GameObject* object = handle.get()) {
      object->getComponentsInChildren(outlined_);
    }
  }
  // A shape the camera does not show should not get an outline, so switched-off renderers and
  // foreign layers are taken out here.
  std::erase_if(outlined_, [&camera](const MeshRenderer* r) {
    return !r->isActiveAndEnabled() || !camera.drawsLayer(r->gameObject().layer());
  });
  if (outlined_.empty()) {
    return;
  }
  // Each outlined shape twice: white to mark its pixels, then grown in the line colour.
  instances_.clear();
  runs_.clear();
  // With three shapes, runs 0 to 2 are white and 3 to 5 have the line colour, which is why the
  // list is split at outlined_.size() below.
  for (const Color color : {Color::white(), effect.lineColor()}) {
    for (const MeshRenderer* renderer : outlined_) {
      runs_.push_back(
          {static_cast<std::size_t>(renderer->mesh()), 0, {1, 1}, instances_.size(), 1});
      instances_.add(renderer->transform().localToWorldMatrix(), color, InstanceBuffer::kPlain, 0);
    }
  }
  instances_.upload();
  beginMeshes(viewProjection, camera.transform().position());
  Shader::set(meshUniforms_.lit, 0);
  // Without the depth test a shape is marked in full even where something stands in front of it,
  // and its line shows through as well.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_STENCIL_TEST);
  // Removes the marks of an earlier camera, which would cut holes in this camera's lines.
  glClear(GL_STENCIL_BUFFER_BIT);
  // Mark the objects' own pixels, then draw the grown shapes everywhere but there.
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  // The third operation applies when a pixel passes and writes the reference value 1. Colour
  // writes are off, so this draw touches nothing but the stencil.
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  const std::size_t half = outlined_.size();
  drawRuns(instances_, runs_, 0, half);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // All shapes were marked before any line is drawn, so a line stops at neighbouring outlined
  // shapes too, and overlapping ones share one line around them.
  glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Both sides of the grown shape: its back faces make the rim beside the silhouette.
  glDisable(GL_CULL_FACE);
  Shader::set(meshUniforms_.extrude, effect.lineWidth());
  drawRuns(instances_, runs_, half, runs_.size());
  Shader::set(meshUniforms_.extrude, 0.0f);
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
}

// Draws the batches recorded during the current frame. A list left from another frame is skipped,
// so old drawing does not linger when nothing new was recorded.
void SceneRenderer::drawImmediate(const Camera* camera) {
  const ImmediateDrawList& list = GL::drawList();
  if (!Engine::exists() || list.frame() != Engine::current().clock().frameCount() ||
      list.batches().empty()) {
    return;
  }
  // All batches share one upload, and each finds its part through firstVertex. The buffer is
  // replaced whole on each call, which suits GL_STREAM_DRAW.
  const auto vertices = list.vertices();
  glBindVertexArray(immediateVao_);
  glBindBuffer(GL_ARRAY_BUFFER, immediateBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
               GL_STREAM_DRAW);
  immediate_.use();
  const GLint mvp = uniforms_.immediateMvp;
  const GLint textured = uniforms_.immediateTextured;
  Shader::set(uniforms_.immediateTexture, 0);
  // Depth plays no part here: later batches cover earlier ones. Culling is off so that triangles
  // show whichever way they wind.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const Matrix4x4 cameraView = camera != nullptr ? camera->worldToCameraMatrix() : Matrix4x4{};
  const Matrix4x4 cameraProjection = camera != nullptr ? camera->projectionMatrix() : Matrix4x4{};
  for (const ImmediateBatch& batch : list.batches()) {
    // A batch carries its own matrices or asks for the camera's, separately for projection and
    // view. With the camera's view, points pass through modelView first and the camera second.
    const Matrix4x4& projection = batch.cameraProjection ? cameraProjection : batch.projection;
    const Matrix4x4 view = batch.cameraView ? cameraView * batch.modelView : batch.modelView;
    Shader::set(mvp, projection * view);
    GLuint texture = 0;
    // The batch does not keep its material alive. If the material is gone by now, the batch is
    // still drawn, in its vertex colours alone; otherwise the lock holds it during the texture
    // lookup.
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
  // The full-screen triangle winds counter-clockwise, which is a back face under the clockwise
  // rule set in beginMeshes, so culling would remove it.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  grading_.use();
  Shader::set(uniforms_.gradingScene, 0);
  // The setting is a percentage around no change: 0 gives a factor of 1, -100 gives 0, which is
  // grey, and 50 gives 1.5.
  Shader::set(uniforms_.gradingSaturation, 1 + ColorGrading::currentSaturation() / 100);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_.color());
  drawFullScreen(emptyVao_);
}

}  // namespace engine::render
