/*
 * Copies the icon of the active gun onto one HUD image each time Update runs. Guns and Icon are
 * parallel lists, so index i picks both the gun object and its picture, and two flags keep each
 * error message from repeating on every call.
 */
#include "armory/gun_icon_switch.h"

#include <string>

#include "armory/text_file_data_codec.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"

namespace game {

// When several guns are active the last one wins.
void GunIconSwitch::Update() {
  for (std::size_t i = 0; i < Guns.size(); ++i) {
    const engine::GameObject* gun = Guns[i].get();
    // An empty slot counts as an inactive gun. When no gun is active, the image keeps the sprite
    // it had.
    if (gun == nullptr || !gun->activeInHierarchy()) {
      continue;
    }
    if (i >= Icon.size()) {
      if (!reportedMissingIcon_) {
        reportedMissingIcon_ = true;
        engine::Log::error("GunIconSwitch on " + gameObject().path() + ": gun " +
                           std::to_string(i) + " has no entry in Icon (" +
                           std::to_string(Icon.size()) + " icons); its picture is not shown");
      }
      continue;
    }
    engine::Image* image = GunIcon.get();
    if (image == nullptr) {
      if (!reportedMissingImage_) {
        reportedMissingImage_ = true;
        engine::Log::error("GunIconSwitch on " + gameObject().path() +
                           ": no GunIcon image is set; the gun icon is not shown");
      }
      // Without an image no later gun could be shown either, so the loop ends here, whereas a
      // missing icon skips only its own gun.
      return;
    }
    if (image->sprite() != Icon[i]) {
      image->setSprite(Icon[i]);
    }
  }
}

void GunIconSwitch::SwitchWeapon() {
  engine::Log::info("chal gya");
}

ENGINE_DESCRIBE(GunIconSwitch) {
  c.field(ENGINE_MEMBER(Guns))
      .field(ENGINE_MEMBER(Icon))
      .field(ENGINE_MEMBER(GunIcon))
      .operation(ENGINE_MEMBER(SwitchWeapon));
}

}  // namespace game
