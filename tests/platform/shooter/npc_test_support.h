#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/input.h"
#include "platform/engine/input/input_system.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_body.h"
#include "platform/physics/physics_world.h"
#include "platform/shooter/input_bindings.h"
#include "platform/shooter/npc_roster.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/player_motor.h"
#include "platform/shooter/shooter_hooks.h"
#include "platform/shooter/soldier_state.h"

namespace engine::shooter {

inline constexpr double kFrame = 1.0 / 60.0;

// The player's stance as the soldiers read it from the movement body.
enum class Stance { Standing, Crouching, Prone };

// A quarter of the player's body height: where soldiers aim at him.
inline float playerAimHeight(const PlayerMotor& motor) {
  return motor.bodyHeight() * 0.25f;
}

// An engine with input, a physics world and a live scene holding the "NPC Manager" roster; the
// game's hooks are cleared for each test and restored after it.
class NpcFixture : public ::testing::Test {
 protected:
  explicit NpcFixture(std::uint32_t seed = 5489u)
      : engine_(seed),
        input_(engine_),
        world_(engine_),
        scene_(engine_.scenes().replaceWithEmpty("Npc")) {
    Log::setEcho(false);
    Log::clear();
    Input::reset();
    savedHooks_ = std::exchange(ShooterHooks::current(), ShooterHooks{});
    roster_ = &scene_.createRoot(NpcRoster::kManagerName).addComponent<NpcRoster>();
  }
  ~NpcFixture() override { ShooterHooks::current() = std::move(savedHooks_); }

  GameObject& object(std::string name, Vector3 position) {
    GameObject& o = scene_.createRoot(std::move(name));
    o.transform().setPosition(position);
    return o;
  }

  // The player standing on a ground of its own, its body's centre at `position`.
  PlayerMotor& player(Vector3 position) {
    GameObject& ground = object("Ground", position + Vector3{0, -1.4f, 0});
    ground.addComponent<physics::BoxCollider>().setSize({4, 1, 4});
    GameObject& o = object("Player", position);
    o.setTag("Player");
    o.addComponent<physics::CapsuleCollider>();
    o.addComponent<physics::CharacterBody>();
    o.addComponent<InputBindings>();
    PlayerMotor& motor = o.addComponent<PlayerMotor>();
    frames(1);
    return motor;
  }

  // Presses the controls that take a standing player to `stance`, and waits for the body.
  void takeStance(PlayerMotor& motor, Stance stance) {
    if (stance == Stance::Standing) {
      return;
    }
    const InputButton button = Input::button(stance == Stance::Crouching ? "Crouch" : "Prone");
    Input::feed().setButton(button, InputSource::Keyboard, true);
    frames(1);
    Input::feed().setButton(button, InputSource::Keyboard, false);
    frames(30);
    ASSERT_EQ(motor.crouched(), stance == Stance::Crouching);
    ASSERT_EQ(motor.prone(), stance == Stance::Prone);
  }

  // A soldier without a brain, listed in the roster now, and knowing the player when there is
  // one.
  SoldierState& soldier(std::string name, Vector3 position, std::int32_t faction,
                        PlayerMotor* knownPlayer = nullptr) {
    SoldierState& s = object(std::move(name), position).addComponent<SoldierState>();
    s.factionNum = faction;
    if (knownPlayer != nullptr) {
      s.setPlayer(&knownPlayer->gameObject());
    }
    roster_->add(s);
    return s;
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine_.frame(kFrame);
    }
  }
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

  Engine engine_;
  InputSystem input_;
  physics::PhysicsWorld world_;
  Scene& scene_;
  NpcRoster* roster_ = nullptr;
  ShooterHooks savedHooks_;
};

}  // namespace engine::shooter
