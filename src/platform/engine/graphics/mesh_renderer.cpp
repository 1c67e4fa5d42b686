#include "platform/engine/graphics/mesh_renderer.h"

#include <vector>

#include "platform/engine/graphics/graphics_fields.h"

namespace engine {
namespace {

std::vector<MeshRenderer*>& enabledRenderers() {
  static std::vector<MeshRenderer*> renderers;
  return renderers;
}

}  // namespace

std::span<MeshRenderer* const> MeshRenderer::all() {
  return enabledRenderers();
}

// Swap-removal keeps leaving the list constant-time for scenes with many renderers; the order
// of drawing opaque objects does not change the picture.
void MeshRenderer::OnEnable() {
  auto& renderers = enabledRenderers();
  slot_ = static_cast<std::int32_t>(renderers.size());
  renderers.push_back(this);
}

void MeshRenderer::OnDisable() {
  auto& renderers = enabledRenderers();
  const auto index = static_cast<std::size_t>(slot_);
  renderers[index] = renderers.back();
  renderers[index]->slot_ = slot_;
  renderers.pop_back();
  slot_ = -1;
}

ENGINE_DESCRIBE(MeshRenderer) {
  // The material is read straight into its member: every renderer of a scene has one.
  c.property(ENGINE_MEMBER(mesh), &MeshRenderer::setMesh).field(ENGINE_MEMBER(material_));
}

}  // namespace engine
