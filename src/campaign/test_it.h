#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"

namespace game {

// A trigger volume that reveals the next mission marker whenever the player walks in.
class TestIt : public engine::Component {
 public:
  ENGINE_CLASS(TestIt);
  engine::Handle<engine::GameObject> Mfps1;
  engine::Handle<engine::GameObject> NextMissionLocation;

  void OnTriggerEnter(engine::Component& other) override;
};

}  // namespace game
