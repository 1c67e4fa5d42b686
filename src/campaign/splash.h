#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/input/input.h"

namespace game {

// The splash: shows the title for a while, then hands over to the main menu. After the first run
// (once the game has set itself up) a tap, a key or a controller button skips it.
class Splash : public engine::Component {
 public:
  ENGINE_CLASS(Splash);
  static constexpr float kShowSeconds = 6.0f;

  void Start() override;
  void Update() override;

 private:
  engine::Routine showThenLoadMenu();
  void leave();

  // A controller's A, B or Start, which are no keys.
  engine::InputButton submit_ = engine::Input::button(engine::InputNames::kSubmit);
  engine::InputButton cancel_ = engine::Input::button(engine::InputNames::kCancel);
  bool skippable_ = false;
  bool left_ = false;
};

}  // namespace game
