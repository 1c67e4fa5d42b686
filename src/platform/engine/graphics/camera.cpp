/*
 * Converts between world and screen space and keeps the list of enabled cameras. The setters
 * reject or clamp values that would break the projection, and the matrices are computed from the
 * current fields and transform on each call. OnEnable() and OnDisable() maintain the static list
 * that main() and allCameras() read.
 */
#include "platform/engine/graphics/camera.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/graphics/graphics_fields.h"
#include "platform/engine/log.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/ui/ui_screen.h"

namespace engine {
namespace {

std::vector<Camera*>& enabledCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

void Camera::setFieldOfView(float degrees) {
  // Tested apart because clamping relies on comparisons, and every ordering comparison with NaN is
  // false.
  if (std::isnan(degrees)) {
    Log::warning("Camera " + gameObject().path() + ": field of view NaN ignored");
    return;
  }
  fieldOfView_ = Mathf::Clamp(degrees, 1.0f, 179.0f);
}

void Camera::setNearClipPlane(float distance) {
  // Written as a negation so that NaN is rejected along with zero and negative distances.
  if (!(distance > 0) || std::isinf(distance)) {
    Log::warning("Camera " + gameObject().path() + ": near plane " + std::to_string(distance) +
                 " ignored: it must be a distance above 0");
    return;
  }
  nearClipPlane_ = distance;
}

void Camera::setFarClipPlane(float distance) {
  if (!(distance > 0) || std::isinf(distance)) {
    Log::warning("Camera " + gameObject().path() + ": far plane " + std::to_string(distance) +
                 " ignored: it must be a distance above 0");
    return;
  }
  farClipPlane_ = distance;
}

float Camera::aspect() const {
  return static_cast<float>(UiScreen::width()) / static_cast<float>(UiScreen::height());
}

// With near at 10 and far at 5, the matrix gets a far plane of 10.01 while farClipPlane_ keeps 5.
Matrix4x4 Camera::projectionMatrix() const {
  // The planes are set one at a time, so a far plane may lie before the near one for a while.
  const float farPlane = std::max(farClipPlane_, nearClipPlane_ * 1.001f);
  return Matrix4x4::Perspective(fieldOfView_, aspect(), nearClipPlane_, farPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  return Matrix4x4::View(t.position(), t.rotation());
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Transform& t = transform();
  // The inverse rotation takes the offset into camera space, where z is the distance along the
  // view direction.
  const Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
  // The cotangent of half the vertical angle: 60 degrees gives about 1.73, which puts the view's
  // top edge at y = 1.
  const float f = 1.0f / std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
  // A point in the camera's plane has no projection; it lands at the screen's centre.
  const float z = local.z != 0.0f ? local.z : Mathf::Epsilon;
  const Vector2 ndc{f / aspect() * local.x / z, f * local.y / z};
  const Vector2 size = UiScreen::size();
  // Maps -1..1 to 0..size, so 0 on a screen 800 wide gives 400. The returned z keeps its sign:
  // negative means the point is behind the camera, and x and y are then mirrored.
  return {(ndc.x + 1) * 0.5f * size.x, (ndc.y + 1) * 0.5f * size.y, local.z};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  const Vector2 size = UiScreen::size();
  const float halfHeight = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
  // Undoes the mapping of WorldToScreenPoint() at depth 1: x = 800 on a screen 800 wide becomes 1,
  // then scales by the half width of the view.
  const Vector3 local{(screen.x / size.x * 2 - 1) * halfHeight * aspect(),
                      (screen.y / size.y * 2 - 1) * halfHeight, 1};
  const Transform& t = transform();
  const Quaternion rotation = t.rotation();
  // As local.z is 1, scaling by the near distance starts the ray on the near plane; only the
  // direction is normalized.
  return {t.position() + rotation * (local * nearClipPlane_), (rotation * local).normalized()};
}

Camera* Camera::main() {
  // With several tagged cameras, the one enabled earliest wins.
  for (Camera* camera : enabledCameras()) {
    if (camera->gameObject().compareTag(kMainCameraTag)) {
      return camera;
    }
  }
  return nullptr;
}

std::span<Camera* const> Camera::allCameras() {
  // A view of the live list, so enabling or disabling a camera while walking it can invalidate the
  // span.
  return enabledCameras();
}

void Camera::OnEnable() {
  enabledCameras().push_back(this);
}

void Camera::OnDisable() {
  auto& cameras = enabledCameras();
  // Keeps the order of the remaining cameras, on which main() depends.
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

ENGINE_DESCRIBE(Camera) {
  // Bound to the setters, so described values meet the same checks as values set from code.
  c.property(ENGINE_MEMBER(fieldOfView), &Camera::setFieldOfView)
      .property(ENGINE_MEMBER(farClipPlane), &Camera::setFarClipPlane)
      .property(ENGINE_MEMBER(nearClipPlane), &Camera::setNearClipPlane)
      .property(ENGINE_MEMBER(depth), &Camera::setDepth)
      .property(ENGINE_MEMBER(clearFlags), &Camera::setClearFlags)
      .property(ENGINE_MEMBER(backgroundColor), &Camera::setBackgroundColor)
      .property(ENGINE_MEMBER(cullingMask), &Camera::setCullingMask);
}

}  // namespace engine
