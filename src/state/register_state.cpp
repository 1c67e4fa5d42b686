/*
 * Adds both component types of the state module to the engine's shared component registry.
 */
#include "state/register_state.h"

#include "platform/engine/component_class.h"
#include "state/once_game_on.h"
#include "state/reset_extra_bools.h"

namespace game {

void registerStateComponents() {
  engine::ComponentRegistry::instance().add<OnceGameOn, resetExtraBools>();
}

}  // namespace game
