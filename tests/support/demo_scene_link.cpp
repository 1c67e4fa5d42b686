/*
 * Lets fixture scenes load one another by build index, through a property and an operation that
 * scene files can name.
 */
#include "support/demo_scene_link.h"

#include "platform/engine/component_class.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file/field_codec.h"

namespace support {

void DemoSceneLink::Load() {
  // Asks the current engine, so one must exist when this runs.
  engine::Engine::current().scenes().loadScene(buildIndex_);
}

void registerDemoComponents() {
  engine::ComponentRegistry::instance().add<DemoSceneLink>();
}

ENGINE_DESCRIBE(DemoSceneLink) {
  c.property(ENGINE_MEMBER(buildIndex), &DemoSceneLink::setBuildIndex)
      .operation(ENGINE_MEMBER(Load));
}

}  // namespace support
