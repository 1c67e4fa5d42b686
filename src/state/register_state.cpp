#include "state/register_state.h"

#include "platform/engine/component_class.h"
#include "state/once_game_on.h"
#include "state/reset_extra_bools.h"

namespace game {

void registerStateComponents() {
  auto& registry = engine::ComponentRegistry::instance();
  registry.declare<OnceGameOn>("OnceGameOn").operation("ClearPrefs", &OnceGameOn::ClearPrefs);
  registry.declare<resetExtraBools>("resetExtraBools");
}

}  // namespace game
