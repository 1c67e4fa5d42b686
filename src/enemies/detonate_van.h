#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"

namespace game {

// A chain of three vehicles that blow one after the other, half a second apart. Child 0 of each
// carries the explosive; children 1 and 2 are switched on when it blows (fire, wreck).
class DetonateVan : public engine::Component {
 public:
  ENGINE_CLASS(DetonateVan);
  engine::Handle<engine::GameObject> DestroyV01;
  engine::Handle<engine::GameObject> DestroyV02;
  engine::Handle<engine::GameObject> DestroyV03;

  void Detonate();
  void Explode2();
  void Explode3();
};

}  // namespace game
