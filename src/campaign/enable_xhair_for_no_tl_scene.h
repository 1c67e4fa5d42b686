#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"

namespace game {

// Chapter 1 level 4 opens without a cutscene, so nothing else turns the crosshair and the
// in-game interface on.
class EnableXHairForNoTLScene : public engine::Component {
 public:
  ENGINE_CLASS(EnableXHairForNoTLScene);
  engine::Handle<engine::GameObject> fpsPlayer;
  engine::Handle<engine::GameObject> UiCanvas;

  void OnEnable() override;
};

}  // namespace game
