#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/input.h"
#include "platform/engine/input/input_system.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/vibrator.h"
#include "platform/kits/app_services.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_body.h"
#include "platform/physics/physics_world.h"
#include "platform/shooter/input_bindings.h"
#include "platform/shooter/look_control.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/player_motor.h"
#include "platform/shooter/shooter_hooks.h"
#include "platform/shooter/sights_control.h"

namespace engine::shooter {

// A player as the scenes build one, on flat ground in a live scene with physics and the input
// stage: a root object holding the player (capsule, character body, avatar, motor, bindings,
// sights) and a camera pivot with the player's view. Every frame is one fixed step. Hooks and
// the vibrator are the test's own.
class PlayerFixture : public ::testing::Test {
 protected:
  static constexpr double kStep = 0.02;
  static constexpr float kRadius = 0.4f;
  static constexpr float kSkin = 0.02f;

  PlayerFixture()
      : world_(engine_), input_(engine_), scene_(engine_.scenes().replaceWithEmpty("P")) {
    Log::setEcho(false);
    Log::clear();
    Input::reset();
    ShooterHooks::current() = ShooterHooks{};
    AppServices::setVibrator(&vibrator_);
    box("Ground", {0, -0.5f, 0}, {80, 1, 80});

    root_ = &scene_.createRoot("PlayerRoot");
    player_ = &root_->addChild("Player");
    player_->transform().setPosition({0, 0.9f + kSkin, 0});
    auto& capsule = player_->addComponent<physics::CapsuleCollider>();
    capsule.setRadius(kRadius);
    capsule.setHeight(1.8f);
    body_ = &player_->addComponent<physics::CharacterBody>();
    avatar_ = &player_->addComponent<PlayerAvatar>();
    motor_ = &player_->addComponent<PlayerMotor>();
    bindings_ = &player_->addComponent<InputBindings>();
    sights_ = &player_->addComponent<SightsControl>();

    pivot_ = &scene_.createRoot("CameraPivot");
    look_ = &pivot_->addComponent<LookControl>();
    look_->playerObject = player_;
    look_->followEye = true;
  }

  ~PlayerFixture() override {
    ShooterHooks::current() = ShooterHooks{};
    AppServices::setVibrator(nullptr);
    Input::reset();
  }

  physics::BoxCollider& box(std::string name, Vector3 position, Vector3 size) {
    GameObject& o = scene_.createRoot(std::move(name));
    o.transform().setPosition(position);
    auto& collider = o.addComponent<physics::BoxCollider>();
    collider.setSize(size);
    return collider;
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine_.frame(kStep);
    }
  }
  void seconds(float s) { frames(static_cast<int>(s / kStep + 0.5f)); }

  // Holds a named control (as the keyboard does) until released.
  static void hold(std::string_view button, bool held = true) {
    Input::feed().setButton(Input::button(button), InputSource::Keyboard, held);
  }
  // Presses and lets go of a named control over two frames.
  void press(std::string_view button) {
    hold(button);
    frames(1);
    hold(button, false);
    frames(1);
  }
  // Pushes the movement stick (as a game controller does: no key smoothing).
  static void stick(float x, float y) {
    Input::feed().setAxis(Input::axis(InputNames::kHorizontal), InputSource::Controller, x);
    Input::feed().setAxis(Input::axis(InputNames::kVertical), InputSource::Controller, y);
  }

  Vector3 position() const { return player_->transform().position(); }
  // The feet: the bottom of the capsule.
  float feet() const { return position().y - motor_->bodyHeight() * 0.5f; }

  static std::vector<std::string> warnings() {
    std::vector<std::string> lines;
    for (const LogLine& line : Log::lines()) {
      if (line.level != LogLevel::Info) {
        lines.push_back(line.text);
      }
    }
    return lines;
  }

  Engine engine_;
  physics::PhysicsWorld world_;
  InputSystem input_;
  Scene& scene_;
  RecordingVibrator vibrator_;
  GameObject* root_ = nullptr;
  GameObject* player_ = nullptr;
  GameObject* pivot_ = nullptr;
  physics::CharacterBody* body_ = nullptr;
  PlayerAvatar* avatar_ = nullptr;
  PlayerMotor* motor_ = nullptr;
  InputBindings* bindings_ = nullptr;
  SightsControl* sights_ = nullptr;
  LookControl* look_ = nullptr;
};

}  // namespace engine::shooter
