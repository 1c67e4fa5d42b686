#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"
#include "platform/engine/scene_file/field_codec.h"

namespace game {

// Opens the way: switches the blocking wall or gate off when it is switched on itself.
class disableWall : public engine::Component {
 public:
  ENGINE_CLASS(disableWall) { c.field(ENGINE_MEMBER(Gate)); }
  engine::Handle<engine::GameObject> Gate;

  void OnEnable() override {
    if (engine::GameObject* gate = Gate.get()) {
      gate->setActive(false);
    }
  }
};

}  // namespace game
