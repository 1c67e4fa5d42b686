#pragma once

#include <cstdint>
#include <span>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/graphics/ray.h"
#include "platform/engine/math/matrix.h"
#include "platform/engine/math/vector.h"

namespace engine {

// What a camera paints before it draws its objects.
enum class CameraClearFlags : std::uint8_t {
  Skybox,      // a sky gradient seen through the camera
  SolidColor,  // the background colour
  Depth,       // keeps the picture of the cameras drawn before, clears depth only
  Nothing,     // keeps colour and depth
};

// A perspective view of the scene from the object's transform, looking down its forward axis.
// Enabled cameras draw in depth order (lower first) over the whole screen; the one tagged
// "MainCamera" is the main camera.
class Camera final : public Component {
 public:
  ENGINE_CLASS(Camera);
  static constexpr const char* kMainCameraTag = "MainCamera";

  // Vertical field of view in degrees, kept in [1, 179].
  float fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(float degrees);
  // Distances in front of the camera; one of zero or less is logged and ignored.
  float nearClipPlane() const { return nearClipPlane_; }
  void setNearClipPlane(float distance);
  float farClipPlane() const { return farClipPlane_; }
  void setFarClipPlane(float distance);
  float depth() const { return depth_; }
  void setDepth(float depth) { depth_ = depth; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void setClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  Color backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(Color color) { backgroundColor_ = color; }
  // Layers the camera draws, one bit per layer.
  std::uint32_t cullingMask() const { return cullingMask_; }
  void setCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
  bool drawsLayer(int layer) const {
    return layer >= 0 && layer < 32 && (cullingMask_ & (1u << layer)) != 0;
  }

  // Width over height of the screen (UiScreen).
  float aspect() const;
  Matrix4x4 projectionMatrix() const;
  Matrix4x4 worldToCameraMatrix() const;

  // Screen pixels (origin lower left) and the distance in front of the camera in z.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The ray from the camera through a screen pixel position.
  Ray ScreenPointToRay(Vector2 screen) const;

  // The first enabled camera tagged "MainCamera", or null.
  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  static std::span<Camera* const> allCameras();

  void OnEnable() override;
  void OnDisable() override;

 private:
  float fieldOfView_ = 60;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000;
  float depth_ = 0;
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color backgroundColor_{0.19f, 0.30f, 0.47f, 0};
  std::uint32_t cullingMask_ = 0xffffffffu;
};

}  // namespace engine
