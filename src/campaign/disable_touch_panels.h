#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"

namespace game {

// On the death screen: the player is dead and the touch controls go away.
class DisableTouchPanels : public engine::Component {
 public:
  ENGINE_CLASS(DisableTouchPanels);
  engine::Handle<engine::GameObject> TouchPanels;

  void OnEnable() override;
};

}  // namespace game
