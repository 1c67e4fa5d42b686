/*
 * Detonate blows the first vehicle, and each step then schedules the next by method name after 0.5
 * seconds, so the third goes about one second after the call. The three steps share blow, which
 * damages the explosive and switches on the effect children. An empty vehicle handle skips that
 * blast without breaking the chain.
 */
#include "enemies/detonate_van.h"

#include <cstddef>

#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/transform.h"
#include "platform/shooter/explosive_prop.h"

namespace game {

ENGINE_DESCRIBE(DetonateVan) {
  c.field(ENGINE_MEMBER(DestroyV01))
      .field(ENGINE_MEMBER(DestroyV02))
      .field(ENGINE_MEMBER(DestroyV03))
      .operation(ENGINE_MEMBER(Detonate))
      .operation(ENGINE_MEMBER(Explode2))
      .operation(ENGINE_MEMBER(Explode3));
}
namespace {

constexpr float kChainDamage = 500;

void blow(const engine::Handle<engine::GameObject>& vehicle) {
  engine::GameObject* van = vehicle.get();
  if (van == nullptr) {
    return;
  }
  engine::Transform& transform = van->transform();
  if (transform.childCount() < 3) {
    // A vehicle with too few children is reported but still blown with what it has.
    engine::Log::warning("DetonateVan: " + van->name() +
                         " needs an explosive and two effect children");
  }
  if (transform.childCount() > 0) {
    if (auto* prop =
            transform.getChild(0).gameObject().getComponent<engine::shooter::ExplosiveProp>()) {
      prop->applyDamage(kChainDamage);
    }
  }
  // With two children in total, this switches on child 1 and stops before reading past the end.
  for (std::size_t child = 1; child <= 2 && child < transform.childCount(); ++child) {
    transform.getChild(child).gameObject().setActive(true);
  }
}

}  // namespace

void DetonateVan::Detonate() {
  blow(DestroyV01);
  Invoke("Explode2", 0.5f);
}

void DetonateVan::Explode2() {
  blow(DestroyV02);
  Invoke("Explode3", 0.5f);
}

void DetonateVan::Explode3() {
  blow(DestroyV03);
}

}  // namespace game
