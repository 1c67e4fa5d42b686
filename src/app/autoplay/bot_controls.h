#pragma once

#include "platform/engine/input/input.h"
#include "platform/engine/math/vector.h"

namespace app::autoplay {

// The player's controls as the bot works them: the move and look sticks and the buttons of a
// game controller, written to the input feed for the next frame.
class BotControls {
 public:
  enum class Button {
    Fire,
    Aim,
    Reload,
    Crouch,
    Grenade,
    Use,
    HealthKit,
    EagleVision,
    Jump,
    SwitchWeapon,
    Count
  };

  BotControls();

  // Strafe (x) and forward (y), each -1 to 1.
  void move(engine::Vector2 axes);
  // Turn in "Mouse X" / "Mouse Y" units for the next frame.
  void look(engine::Vector2 axes);
  void hold(Button button, bool held);
  bool held(Button button) const { return held_[static_cast<int>(button)]; }
  // Lets go of everything: a menu, a cutscene or the end of a level.
  void releaseAll();

 private:
  engine::InputAxis horizontal_, vertical_, mouseX_, mouseY_;
  engine::InputButton buttons_[static_cast<int>(Button::Count)];
  bool held_[static_cast<int>(Button::Count)] = {};
};

}  // namespace app::autoplay
