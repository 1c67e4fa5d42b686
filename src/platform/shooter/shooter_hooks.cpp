/*
 * Fetches the hook set held as an engine service, so installer and callers share it.
 */
#include "platform/shooter/shooter_hooks.h"

#include "platform/engine/engine.h"

namespace engine::shooter {

ShooterHooks& ShooterHooks::current() {
  return engineService<ShooterHooks>();
}

}  // namespace engine::shooter
