#include "platform/engine/graphics/register_graphics.h"

#include "platform/engine/component_class.h"
#include "platform/engine/graphics/color_grading.h"
#include "platform/engine/graphics/graphics_fields.h"
#include "platform/engine/graphics/outline_effect.h"

namespace engine {

void registerGraphicsComponents() {
  auto& registry = ComponentRegistry::instance();

  registry.declare<Camera>("Camera")
      .property("fieldOfView", &Camera::setFieldOfView)
      .property("farClipPlane", &Camera::setFarClipPlane)
      .property("nearClipPlane", &Camera::setNearClipPlane)
      .property("depth", &Camera::setDepth)
      .property("clearFlags", &Camera::setClearFlags)
      .property("backgroundColor", &Camera::setBackgroundColor)
      .property("cullingMask", &Camera::setCullingMask);

  registry.declare<MeshRenderer>("MeshRenderer")
      .property("mesh", &MeshRenderer::setMesh)
      .property("material", &MeshRenderer::setMaterial);

  registry.declare<Light>("Light")
      .property("type", &Light::setType)
      .property("color", &Light::setColor)
      .property("intensity", &Light::setIntensity);

  registry.declare<RenderSettings>("RenderSettings")
      .property("ambientLight", &RenderSettings::setAmbientLight);

  registry.declare<ColorGrading>("ColorGrading")
      .property("saturation", &ColorGrading::setSaturation)
      .operation("set_saturation", &ColorGrading::setSaturation);

  registry.declare<OutlineEffect>("OutlineEffect")
      .property("lineColor", &OutlineEffect::setLineColor)
      .property("lineWidth", &OutlineEffect::setLineWidth);
}

}  // namespace engine
