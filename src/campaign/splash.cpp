#include "campaign/splash.h"

#include "campaign/scene_loads.h"
#include "platform/engine/animation/animation_fields.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"

namespace game {

void Splash::Start() {
  engine::Time::setTimeScale(1);
  StartCoroutine(showThenLoadMenu());
}

engine::Routine Splash::showThenLoadMenu() {
  co_await engine::WaitForSeconds{kShowSeconds};
  loadDirect(scenes::kMainMenu);
}

ENGINE_DESCRIBE(Splash) {}

}  // namespace game
