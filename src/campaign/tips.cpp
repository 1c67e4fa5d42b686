/*
 * Shows a random tip each time the object is enabled and mirrors the scene loader's progress as a
 * whole percentage every frame.
 */
#include "campaign/tips.h"

#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "platform/kits/scene_transition.h"

namespace game {

ENGINE_DESCRIBE(Tips) {
  c.field(ENGINE_MEMBER(gameplaytips)).field(ENGINE_MEMBER(progressText));
}

void Tips::OnEnable() {
  if (gameplaytips.empty()) {
    return;
  }
  // The list's size is the upper bound, so this relies on range() leaving that bound out: four
  // tips give picks 0 to 3.
  const int pick =
      engine::Engine::current().random().range(0, static_cast<int>(gameplaytips.size()));
  if (auto* text = gameObject().getComponent<engine::Text>()) {
    text->setText(gameplaytips[static_cast<std::size_t>(pick)]);
  }
}

void Tips::Update() {
  const engine::SceneTransition* loader = engine::SceneTransition::existing();
  const float progress = loader != nullptr ? loader->Progress() : 0.0f;
  // Rounded down, so 0.456 gives "45" and "100" appears only once the progress has reached 1.
  // Without a loader it reads "0".
  progressVal = std::to_string(static_cast<long long>(std::floor(progress * 100)));
  if (engine::Text* text = progressText.get()) {
    // The sign is added for the comparison and the label, then taken off again, so progressVal
    // holds the bare number between frames.
    progressVal += '%';
    if (text->text() != progressVal) {
      text->setText(progressVal);
    }
    progressVal.pop_back();
  }
}

}  // namespace game
