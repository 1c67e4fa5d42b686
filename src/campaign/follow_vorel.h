#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"
#include "platform/nav/nav_mesh_agent.h"

namespace game {

// A character that stays on its spot and keeps facing the player.
class FollowVorel : public engine::Component {
 public:
  ENGINE_CLASS(FollowVorel);
  engine::Handle<engine::GameObject> Theplayer;
  engine::Handle<engine::NavMeshAgent> nma;

  void Start() override;
  void Update() override;
};

}  // namespace game
