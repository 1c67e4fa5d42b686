#include "enemies/mine_detonate.h"

#include "platform/shooter/landmine.h"

namespace game {
namespace {

void detonate(const engine::Handle<engine::GameObject>& bomb) {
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
