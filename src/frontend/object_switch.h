#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"

namespace game {

// Shows or hides one object from a button, for panels whose close button needs no more than that
// (the message panel's OK).
class ObjectSwitch : public engine::Component {
 public:
  ENGINE_CLASS(ObjectSwitch);
  engine::Handle<engine::GameObject> Target;

  void Show();
  void Hide();
};

}  // namespace game
