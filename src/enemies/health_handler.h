#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/color_grading.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/text.h"
#include "platform/shooter/player_avatar.h"

namespace game {

// The health-kit button: spends a stored kit to heal a hurt player and tints the world by how
// hurt the player still is.
class HealthHandler : public engine::Component {
 public:
  ENGINE_CLASS(HealthHandler);
  engine::Handle<engine::Text> healthCount;
  engine::Handle<engine::shooter::PlayerAvatar> AvatarComponent;
  float healthToAdd = 25;
  // The post-processing volume whose colour grading the heal sets.
  engine::Handle<engine::GameObject> ppv;
  engine::Handle<engine::ColorGrading> CG;

  void Start() override;
  void ManageHealth();

  // The world's saturation for the player's hit points after a heal.
  static float saturationFor(float hitPoints);
};

}  // namespace game
