#include "platform/engine/animation/animation_fields.h"

namespace engine {

void registerAnimationComponents() {
  ComponentRegistry::instance()
      .declare<Animator>("Animator")
      .property("controller", &Animator::setController)
      .property("speed", &Animator::setSpeed)
      .property("updateMode", &Animator::setUpdateMode)
      .property("keepStateOnDisable", &Animator::setKeepStateOnDisable);
}

}  // namespace engine
