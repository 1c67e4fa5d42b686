/*
 * Adds the graphics component classes to the one shared component registry; a new graphics
 * component must join this list to be registered with them.
 */
#include "platform/engine/graphics/register_graphics.h"

#include "platform/engine/component_class.h"
#include "platform/engine/graphics/camera.h"
#include "platform/engine/graphics/color_grading.h"
#include "platform/engine/graphics/light.h"
#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/graphics/outline_effect.h"

namespace engine {

void registerGraphicsComponents() {
  ComponentRegistry::instance()
      .add<Camera, MeshRenderer, Light, RenderSettings, ColorGrading, OutlineEffect>();
}

}  // namespace engine
