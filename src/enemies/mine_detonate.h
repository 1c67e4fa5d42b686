#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"

namespace game {

// Sets off a pair of mines at once, from a scene event.
class MineDetonate : public engine::Component {
 public:
  ENGINE_CLASS(MineDetonate);
  engine::Handle<engine::GameObject> Bomb1;
  engine::Handle<engine::GameObject> Bomb2;

  void DetonateNow();
};

}  // namespace game
