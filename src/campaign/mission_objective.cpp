#include "campaign/mission_objective.h"

#include "common/game_requests.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file/field_codec.h"

namespace game {

ENGINE_DESCRIBE(MissionObjective) {
  c.field(ENGINE_MEMBER(objective))
      .field(ENGINE_MEMBER(objectiveTexts))
      .field(ENGINE_MEMBER(announce))
      .field(ENGINE_MEMBER(announceSeconds));
}

void MissionObjective::OnEnable() {
  for (const engine::Handle<engine::Text>& line : objectiveTexts) {
    setText(line, objective);
  }
  banner_ = announce ? Banner::Waiting : Banner::Idle;
}

void MissionObjective::Update() {
  if (banner_ == Banner::Idle) {
    return;
  }
  engine::GameObject* shown = announce.get();
  if (shown == nullptr) {
    banner_ = Banner::Idle;
    return;
  }
  const engine::Text* line = objectiveTexts.empty() ? nullptr : objectiveTexts.front().get();
  if (banner_ == Banner::Waiting) {
    // The banner counts its time only while the player can read the line.
    if (line != nullptr && !line->gameObject().activeInHierarchy()) {
      return;
    }
    shown->setActive(true);
    hideAt_ = engine::Time::time() + announceSeconds;
    banner_ = Banner::Showing;
    return;
  }
  // A newer goal has taken the line and its banner over.
  if (line != nullptr && line->text() != objective) {
    banner_ = Banner::Idle;
    return;
  }
  if (engine::Time::time() >= hideAt_) {
    shown->setActive(false);
    banner_ = Banner::Idle;
  }
}

}  // namespace game
