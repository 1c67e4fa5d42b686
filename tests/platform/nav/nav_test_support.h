#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/nav/nav_system.h"
#include "platform/nav/register_nav.h"
#include "support/temp_dir.h"

namespace engine {

constexpr double kFrame = 1.0 / 60.0;

// The mesh surface lies up to one cell height above the geometry, so arrival is measured across.
inline float flatDistance(Vector3 a, Vector3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// An engine with navigation, a private cache folder and a yard scene built in code: a 20 x 20 m
// ground around the origin, and whatever walls a test adds before bake().
class NavFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
    registerNavComponents();
    settings_.cacheDir = root_ / "cache";
  }
  void TearDown() override {
    nav_.reset();
    engine_.reset();
  }

  void start() {
    engine_ = std::make_unique<Engine>();
    nav_ = installNavigation(*engine_, settings_);
    engine_->scenes().replaceWithEmpty("Yard");
  }

  Scene& scene() { return engine_->scenes().activeScene(); }

  GameObject& source(const std::string& name, NavMeshSource::Shape shape, Vector3 position,
                     Vector3 size, NavArea area = NavArea::Walkable) {
    GameObject& object = scene().createRoot(name);
    object.transform().setPosition(position);
    auto& s = object.addComponent<NavMeshSource>();
    s.shape = shape;
    s.size = size;
    s.area = area;
    return object;
  }
  void ground() { source("Ground", NavMeshSource::Shape::Plane, {0, 0, 0}, {20, 0, 20}); }
  // A wall across z = 0 from x = -6 to 6, 2 m high.
  void wall() { source("Wall", NavMeshSource::Shape::Box, {0, 1, 0}, {12, 2, 0.5f}); }

  void bake() { nav_->rebuild(); }

  NavMeshAgent& agentAt(Vector3 position, const std::string& name = "Soldier") {
    GameObject& object = scene().createRoot(name);
    object.transform().setPosition(position);
    return object.addComponent<NavMeshAgent>();
  }

  // Frames until `done` holds or `seconds` have passed; false on the time-out.
  bool runUntil(const std::function<bool()>& done, double seconds,
                const std::function<void()>& eachFrame = {}) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      engine_->frame(kFrame);
      if (eachFrame) {
        eachFrame();
      }
      if (done()) {
        return true;
      }
    }
    return false;
  }
  void run(double seconds) {
    runUntil([] { return false; }, seconds);
  }

  static std::size_t warnings() {
    std::size_t count = 0;
    for (const LogLine& line : Log::lines()) {
      count += line.level != LogLevel::Info ? 1 : 0;
    }
    return count;
  }
  static bool logged(const std::string& part) {
    for (const LogLine& line : Log::lines()) {
      if (line.text.find(part) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  support::TempDir temp_{"nav"};
  const std::filesystem::path& root_ = temp_.path();
  NavSettings settings_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<NavSystem> nav_;
};

}  // namespace engine
