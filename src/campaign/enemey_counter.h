#pragma once

#include <cstdint>

#include "enemies/oultline_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/text.h"

namespace game {

// The level's kill tally. Enabled as a level's combat begins, it resets the tally and the
// vision charges and switches on the level's pickups; the enemies' death rule counts on it.
class EnemeyCounter : public engine::Component {
 public:
  ENGINE_CLASS(EnemeyCounter);
  static inline std::int32_t enemykilled = 0;
  static inline std::int32_t enemyCount = 0;

  engine::Handle<engine::Text> txt1;
  engine::Handle<engine::Text> txt2;
  std::int32_t Totalenemeycount = 0;
  engine::Handle<engine::GameObject> ocObj;
  bool isFirstScene = false;
  engine::Handle<engine::GameObject> pickUpLast;
  engine::Handle<engine::GameObject> pickUpCurrent;

  engine::Handle<OultlineController> OC;

  void OnEnable() override;
};

}  // namespace game
