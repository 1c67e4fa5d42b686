#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/text.h"
#include "platform/shooter/weapon_unit.h"

namespace game {

// Loads the player's grenade weapon with the stored grenade count when a mission starts. The
// weapon rack spends and stores the count from then on.
class GernadeHandler : public engine::Component {
 public:
  ENGINE_CLASS(GernadeHandler);
  engine::Handle<engine::GameObject> GernadeObj;
  engine::Handle<engine::shooter::WeaponUnit> gernadeBehaviour;
  engine::Handle<engine::Text> myGernadeCounter;

  void Start() override;
};

}  // namespace game
