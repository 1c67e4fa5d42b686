/*
 * Prepares the kill tally each time the component is enabled. The static counts written here are
 * shared: enemyDeathRule updates enemykilled and prints enemyCount, and LevelCompletion pays by
 * enemykilled.
 */
#include "campaign/enemey_counter.h"

#include <string>

#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"

namespace game {

ENGINE_DESCRIBE(EnemeyCounter) {
  c.field(ENGINE_MEMBER(txt1))
      .field(ENGINE_MEMBER(txt2))
      .field(ENGINE_MEMBER(Totalenemeycount))
      .field(ENGINE_MEMBER(ocObj))
      .field(ENGINE_MEMBER(isFirstScene))
      .field(ENGINE_MEMBER(pickUpLast))
      .field(ENGINE_MEMBER(pickUpCurrent));
}
namespace {

void activate(const engine::Handle<engine::GameObject>& object) {
  if (engine::GameObject* o = object.get()) {
    o->setActive(true);
  }
}

}  // namespace

void EnemeyCounter::OnEnable() {
  engine::GameObject* vision = ocObj.get();
  // Looked up again on each enable; it is null when the object or its controller is missing, and
  // the vision reset below is then skipped.
  OC = vision != nullptr ? vision->getComponent<OultlineController>() : nullptr;
  enemykilled = 0;
  enemyCount = Totalenemeycount;
  // Same "killed/total" form as enemyDeathRule writes later, so 12 enemies start as "0/12".
  const std::string tally = "0/" + std::to_string(Totalenemeycount);
  if (engine::Text* text = txt1.get()) {
    text->setText(tally);
  }
  if (engine::Text* text = txt2.get()) {
    text->setText(tally);
  }
  if (OultlineController* controller = OC.get()) {
    controller->ResetVision();
  }
  if (!isFirstScene) {
    activate(pickUpLast);
  }
  activate(pickUpCurrent);
}

}  // namespace game
