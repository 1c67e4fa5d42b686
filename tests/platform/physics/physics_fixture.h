/*
 * Gives physics tests a running engine, a physics world and an empty scene, with helpers to add
 * objects and boxes, advance time and read back logged problems.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"

namespace engine::physics {

// An engine with a physics world and an empty live scene; every frame is one fixed step.
class PhysicsFixture : public ::testing::Test {
 protected:
  // Seconds passed to the engine per frame; a test turns a duration into frames by dividing by it,
  // so 1 s is 50 frames.
  static constexpr double kStep = 0.02;

  PhysicsFixture() : world_(engine_), scene_(engine_.scenes().replaceWithEmpty("Physics")) {
    Log::setEcho(false);
    Log::clear();
  }

  GameObject& object(std::string name, Vector3 position, int layer = 0) {
    GameObject& o = scene_.createRoot(std::move(name));
    o.setLayer(layer);
    o.transform().setPosition(position);
    return o;
  }

  BoxCollider& box(std::string name, Vector3 position, Vector3 size, int layer = 0) {
    BoxCollider& collider = object(std::move(name), position, layer).addComponent<BoxCollider>();
    collider.setSize(size);
    return collider;
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine_.frame(kStep);
    }
  }

  // Texts of the lines above Info level, in the order logged, so tests can compare the whole list.
  static std::vector<std::string> errors() {
    std::vector<std::string> lines;
    for (const LogLine& line : Log::lines()) {
      if (line.level != LogLevel::Info) {
        lines.push_back(line.text);
      }
    }
    return lines;
  }

  // Must be declared before the world and the scene, which are both initialized from it; the world
  // is then also destroyed before the engine.
  Engine engine_;
  PhysicsWorld world_;
  Scene& scene_;
};

inline void expectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace engine::physics
