/*
 * Switches the Target object on or off through two operations exposed for scene use, both going
 * through one helper.
 */
#include "frontend/object_switch.h"

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"

namespace game {
namespace {

// The handle is resolved on each call; if it gives null, a warning is logged and nothing is
// switched.
void setActive(const engine::Handle<engine::GameObject>& target, bool active) {
  if (engine::GameObject* object = target.get()) {
    object->setActive(active);
  } else {
    engine::Log::warning("ObjectSwitch: no Target object");
  }
}

}  // namespace

void ObjectSwitch::Show() {
  setActive(Target, true);
}

void ObjectSwitch::Hide() {
  setActive(Target, false);
}

ENGINE_DESCRIBE(ObjectSwitch) {
  c.field(ENGINE_MEMBER(Target)).operation(ENGINE_MEMBER(Show)).operation(ENGINE_MEMBER(Hide));
}

}  // namespace game
