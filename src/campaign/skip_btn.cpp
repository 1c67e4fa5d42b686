#include "campaign/skip_btn.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/button.h"

namespace game {

ENGINE_DESCRIBE(skipBtn) {
  c.field(ENGINE_MEMBER(playable))
      .field(ENGINE_MEMBER(isLastLevel))
      .field(ENGINE_MEMBER(LevelComplition))
      .operation(ENGINE_MEMBER(StopCineEffect));
}

void skipBtn::Start() {
  if (auto* button = gameObject().getComponent<engine::Button>()) {
    button->onClick().addListener([self = engine::Handle<skipBtn>(this)] {
      if (skipBtn* skip = self.get()) {
        skip->StopCineEffect();
      }
    });
  }
  engine::GameObject* cutscene = playable.get();
  cineEffect = cutscene != nullptr ? cutscene->getComponent<engine::TimelinePlayer>() : nullptr;
}

void skipBtn::StopCineEffect() {
  engine::Log::info("Or Kitna Dabao Gay");
  // A later cutscene of the same level hands the shared button its own timeline.
  engine::GameObject* cutscene = playable.get();
  const engine::TimelinePlayer* current = cineEffect.get();
  if (cutscene != nullptr && (current == nullptr || &current->gameObject() != cutscene)) {
    cineEffect = cutscene->getComponent<engine::TimelinePlayer>();
  }
  if (engine::TimelinePlayer* timeline = cineEffect.get()) {
    // A cutscene shorter than the tail plays from its start rather than from before it.
    timeline->setTime(std::max(0.0, timeline->duration() - kSecondsLeft));
  }
  gameObject().setActive(false);
  if (isLastLevel) {
    if (engine::GameObject* completion = LevelComplition.get()) {
      completion->setActive(true);
    }
  }
}

}  // namespace game
