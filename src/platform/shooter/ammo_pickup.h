#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"

namespace engine::shooter {

// An ammunition clip lying in a level. The player who walks into its trigger gets `rounds` more
// reserve rounds for gun `gunNumber`, up to the gun's maxAmmo, and the clip is gone. A player
// who does not carry that gun, or whose reserve is full, leaves it lying.
class AmmoPickup : public Component {
 public:
  ENGINE_CLASS(AmmoPickup);
  std::int32_t gunNumber = 0;
  // Rounds given; 0 or less gives one clip of the gun.
  std::int32_t rounds = 0;

  void OnTriggerEnter(Component& other) override;
};

}  // namespace engine::shooter
