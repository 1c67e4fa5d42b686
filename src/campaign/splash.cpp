#include "campaign/splash.h"

#include "campaign/scene_loads.h"
#include "platform/engine/engine.h"

namespace game {

void Splash::Start() {
  engine::Time::setTimeScale(1);
  StartCoroutine(showThenLoadMenu());
}

engine::Routine Splash::showThenLoadMenu() {
  co_await engine::WaitForSeconds{kShowSeconds};
  loadDirect(scenes::kMainMenu);
}

}  // namespace game
