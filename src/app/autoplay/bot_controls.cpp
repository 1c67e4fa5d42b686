/*
 * Turns stick positions and button states into writes to the shared input feed, all under the
 * controller source. The constructor looks up the axis and button handles once, and the other
 * methods reuse them. Sticks are written on every call, while buttons are written only when they
 * differ from the state remembered in held_.
 */
#include "app/autoplay/bot_controls.h"

#include <algorithm>

namespace app::autoplay {
namespace {

constexpr engine::InputSource kSource = engine::InputSource::Controller;

}  // namespace

BotControls::BotControls()
    : horizontal_(engine::Input::axis(engine::InputNames::kHorizontal)),
      vertical_(engine::Input::axis(engine::InputNames::kVertical)),
      mouseX_(engine::Input::axis(engine::InputNames::kMouseX)),
      mouseY_(engine::Input::axis(engine::InputNames::kMouseY)) {
  using engine::Input;
  namespace names = engine::InputNames;
  // Slots are indexed by the Button value, which hold() uses as well, so a button added to the
  // enum needs its own line here.
  buttons_[static_cast<int>(Button::Fire)] = Input::button(names::kFire1);
  buttons_[static_cast<int>(Button::Aim)] = Input::button(names::kFire2);
  buttons_[static_cast<int>(Button::Reload)] = Input::button(names::kReload);
  buttons_[static_cast<int>(Button::Crouch)] = Input::button(names::kCrouch);
  buttons_[static_cast<int>(Button::Grenade)] = Input::button(names::kGrenade);
  buttons_[static_cast<int>(Button::Use)] = Input::button("Use");
  buttons_[static_cast<int>(Button::HealthKit)] = Input::button(names::kHealthKit);
  buttons_[static_cast<int>(Button::EagleVision)] = Input::button(names::kEagleVision);
  buttons_[static_cast<int>(Button::Jump)] = Input::button(names::kJump);
  buttons_[static_cast<int>(Button::SwitchWeapon)] = Input::button(names::kSwitchWeapon);
}

void BotControls::move(engine::Vector2 axes) {
  engine::InputFeed& feed = engine::Input::feed();
  feed.setAxis(horizontal_, kSource, std::clamp(axes.x, -1.0f, 1.0f));
  feed.setAxis(vertical_, kSource, std::clamp(axes.y, -1.0f, 1.0f));
}

void BotControls::look(engine::Vector2 axes) {
  engine::InputFeed& feed = engine::Input::feed();
  feed.setAxis(mouseX_, kSource, std::clamp(axes.x, -1.0f, 1.0f));
  feed.setAxis(mouseY_, kSource, std::clamp(axes.y, -1.0f, 1.0f));
}

void BotControls::hold(Button button, bool held) {
  const int index = static_cast<int>(button);
  // Only a change reaches the feed: holding Fire for ten frames writes one press, and letting go
  // writes one release.
  if (held_[index] == held) {
    return;
  }
  held_[index] = held;
  engine::Input::feed().setButton(buttons_[index], kSource, held);
}

void BotControls::releaseAll() {
  move({});
  look({});
  // Count works as the bound because it stands last in the enum.
  for (int i = 0; i < static_cast<int>(Button::Count); ++i) {
    hold(static_cast<Button>(i), false);
  }
}

}  // namespace app::autoplay
