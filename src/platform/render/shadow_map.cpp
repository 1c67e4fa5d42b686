#include "platform/render/shadow_map.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/graphics/camera.h"
#include "platform/engine/graphics/light.h"

namespace engine::render {
namespace {

// How far behind the area the light's view starts, so that tall casters outside it still cast
// into it.
constexpr float kCasterReach = 40;

}  // namespace

ShadowMap::~ShadowMap() {
  if (framebuffer_ != 0) {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
  }
}

void ShadowMap::fit(const Camera& camera, const Light& light, float distance) {
  const Transform& eye = camera.transform();
  // The middle of the stretch of view that gets shadows, and a square that holds all of it.
  const Vector3 focus = eye.position() + eye.forward() * (distance * 0.5f);
  halfExtent_ = distance * 0.6f;
  depth_ = 2 * halfExtent_ + 2 * kCasterReach;
  const Quaternion rotation = light.transform().rotation();
  // Snap the focus to the texel grid in the light's plane.
  const Quaternion toLight = Quaternion::Inverse(rotation);
  Vector3 local = toLight * focus;
  const float texel = 2 * halfExtent_ / static_cast<float>(kSize);
  local.x = std::floor(local.x / texel) * texel;
  local.y = std::floor(local.y / texel) * texel;
  const Vector3 snapped = rotation * local;
  const Vector3 origin = snapped - light.transform().forward() * (halfExtent_ + kCasterReach);
  view_ = Matrix4x4::View(origin, rotation);
  viewProjection_ =
      Matrix4x4::Ortho(-halfExtent_, halfExtent_, -halfExtent_, halfExtent_, 0, depth_) * view_;
}

bool ShadowMap::reaches(Vector3 center, float radius) const {
  const Vector3 p = view_.MultiplyPoint(center);
  return std::abs(p.x) <= halfExtent_ + radius && std::abs(p.y) <= halfExtent_ + radius &&
         -p.z >= -radius && -p.z <= depth_ + radius;
}

void ShadowMap::begin() {
  if (framebuffer_ == 0) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Compared in the lookup, with the four nearest texels blended: soft edges for one tap.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, kSize, kSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine::render
