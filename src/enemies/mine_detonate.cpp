/*
 * Passes one call on to the Landmine components of two objects, Bomb1 first and then Bomb2.
 */
#include "enemies/mine_detonate.h"

#include "platform/engine/scene_file/field_codec.h"
#include "platform/shooter/landmine.h"

namespace game {

ENGINE_DESCRIBE(MineDetonate) {
  c.field(ENGINE_MEMBER(Bomb1)).field(ENGINE_MEMBER(Bomb2)).operation(ENGINE_MEMBER(DetonateNow));
}
namespace {

void detonate(const engine::Handle<engine::GameObject>& bomb) {
  // An empty handle or an object without a Landmine is skipped, so one missing mine doesn't stop
  // the other.
  if (engine::GameObject* object = bomb.get()) {
    if (auto* mine = object->getComponent<engine::shooter::Landmine>()) {
      mine->detonateNow();
    }
  }
}

}  // namespace

void MineDetonate::DetonateNow() {
  detonate(Bomb1);
  detonate(Bomb2);
}

}  // namespace game
