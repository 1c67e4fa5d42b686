#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"
#include "platform/engine/scene_file/field_codec.h"

namespace game {

// Switches the doctor character on when it is switched on itself.
class enableDoctor : public engine::Component {
 public:
  ENGINE_CLASS(enableDoctor) { c.field(ENGINE_MEMBER(Doc)); }
  engine::Handle<engine::GameObject> Doc;

  void OnEnable() override {
    if (engine::GameObject* doctor = Doc.get()) {
      doctor->setActive(true);
    }
  }
};

}  // namespace game
