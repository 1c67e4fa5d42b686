/*
 * Adds the Animator component type to the shared component registry, and nothing else.
 */
#include "platform/engine/animation/register_animation.h"

#include "platform/engine/animation/animator.h"
#include "platform/engine/component_class.h"

namespace engine {

void registerAnimationComponents() {
  ComponentRegistry::instance().add<Animator>();
}

}  // namespace engine
