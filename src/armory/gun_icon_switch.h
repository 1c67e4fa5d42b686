#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/sprite.h"

namespace engine {
class GameObject;
}

namespace game {

// The HUD picture of the gun in the player's hands: the icon of whichever gun object is active.
class GunIconSwitch : public engine::Component {
 public:
  ENGINE_CLASS(GunIconSwitch);
  // The gun objects, one per gun, and their pictures in the same order.
  std::vector<engine::Handle<engine::GameObject>> Guns;
  std::vector<engine::SpriteRef> Icon;
  engine::Handle<engine::Image> GunIcon;

  void Update() override;
  void SwitchWeapon();

 private:
  bool reportedMissingIcon_ = false;
  bool reportedMissingImage_ = false;
};

}  // namespace game
