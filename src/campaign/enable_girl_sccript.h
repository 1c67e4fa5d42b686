#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"

namespace game {

// A trigger volume that starts a character's timeline the first time the player walks in.
class EnableGirlSccript : public engine::Component {
 public:
  ENGINE_CLASS(EnableGirlSccript);
  engine::Handle<engine::GameObject> GirlTimeLine;
  engine::Handle<engine::GameObject> Girlidle;
  bool once = false;

  void OnTriggerEnter(engine::Component& other) override;
};

}  // namespace game
