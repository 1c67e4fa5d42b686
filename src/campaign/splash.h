#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"

namespace game {

// The splash: shows the title for a while, then hands over to the main menu.
class Splash : public engine::Component {
 public:
  ENGINE_CLASS(Splash);
  static constexpr float kShowSeconds = 6.0f;

  void Start() override;

 private:
  engine::Routine showThenLoadMenu();
};

}  // namespace game
