#include "frontend/object_switch.h"

#include "platform/engine/log.h"

namespace game {
namespace {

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

}  // namespace game
