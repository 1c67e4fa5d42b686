#pragma once

#include <cstdint>
#include <span>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/graphics/material.h"

namespace engine {

// The built-in shapes an object can be drawn as, in its local space, centred on its origin.
enum class PrimitiveType : std::uint8_t {
  Cube,      // 1 x 1 x 1
  Sphere,    // diameter 1
  Capsule,   // 2 high along Y, radius 0.5
  Cylinder,  // 2 high along Y, radius 0.5
  Plane,     // 10 x 10 in the XZ plane, facing +Y
  Quad,      // 1 x 1 in the XY plane, facing -Z
};

// Draws its object as a primitive with a material while it is enabled and its object is active.
class MeshRenderer final : public Component {
 public:
  ENGINE_CLASS(MeshRenderer);
  PrimitiveType mesh() const { return mesh_; }
  void setMesh(PrimitiveType mesh) { mesh_ = mesh; }
  // Null draws in plain white.
  const MaterialRef& material() const { return material_; }
  void setMaterial(MaterialRef material) { material_ = std::move(material); }

  // Enabled renderers on active objects, in no particular order.
  static std::span<MeshRenderer* const> all();

  void OnEnable() override;
  void OnDisable() override;

 private:
  PrimitiveType mesh_ = PrimitiveType::Cube;
  MaterialRef material_;
  std::int32_t slot_ = -1;
};

}  // namespace engine
