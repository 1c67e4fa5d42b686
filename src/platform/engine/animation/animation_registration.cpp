/*
 * Declares Animator to the component registry under its scene-file name, with its settable
 * properties and text-driven operations.
 */
#include "platform/engine/animation/animation_fields.h"

namespace engine {

// Properties go through setters rather than straight into fields, because setController also has
// to rebuild parameters and bindings.
void registerAnimationComponents() {
  ComponentRegistry::instance()
      .declare<Animator>("Animator")
      .property("controller", &Animator::setController)
      .property("speed", &Animator::setSpeed)
      .property("updateMode", &Animator::setUpdateMode)
      .property("keepStateOnDisable", &Animator::setKeepStateOnDisable)
      .operation("SetTrigger", &Animator::SetTrigger)
      .operation("ResetTrigger", &Animator::ResetTrigger)
      .operation("SetBool", &Animator::SetBool)
      .operation("SetInteger", &Animator::SetInteger)
      .operation("SetFloat", &Animator::SetFloat)
      .operation("Play", &Animator::Play);
}

}  // namespace engine
