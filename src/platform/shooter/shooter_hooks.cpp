#include "platform/shooter/shooter_hooks.h"

namespace engine::shooter {

ShooterHooks& ShooterHooks::current() {
  static ShooterHooks hooks;
  return hooks;
}

}  // namespace engine::shooter
