#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"

namespace engine {
class GameObject;
}

namespace game {

// Switches the player's on-screen crosshair off each time it is enabled; it never turns it on.
class disableCursor : public engine::Component {
 public:
  ENGINE_CLASS(disableCursor);

  engine::Handle<engine::GameObject> avatarObj;

  void OnEnable() override;
};

}  // namespace game
