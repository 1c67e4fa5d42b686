/*
 * Draws a soldier's senses as coloured line figures and toggles the overlay from the keyboard. The
 * install method hooks the overlay into the engine's input stage, where runStage flips shown_ on
 * F4. The draw method is static and doesn't look at shown_, so its caller has to check shown()
 * first. The helpers line and sphere emit vertices in pairs and rely on draw having opened a
 * GL::LINES batch.
 */
#include "enemies/soldier_debug_overlay.h"

#include <cmath>

#include "enemies/ai.h"
#include "platform/engine/graphics/immediate.h"
#include "platform/engine/input/input.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/transform.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/physics_world.h"

namespace game {

using engine::Color;
using engine::GL;
using engine::Vector3;

namespace {

constexpr float kMarkRadius = 0.2f;
constexpr int kSegments = 12;

const Color kYellow{1, 0.92f, 0.016f, 1};
const Color kBlue{0.2f, 0.4f, 1, 1};

void line(Vector3 from, Vector3 to, Color color) {
  // The colour set here applies to both vertices that follow.
  GL::Color(color);
  GL::Vertex(from);
  GL::Vertex(to);
}

// Three rings about the axes stand for a sphere.
void sphere(Vector3 centre, float radius, Color color) {
  GL::Color(color);
  const Vector3 axes[3][2] = {{Vector3::right(), Vector3::up()},
                              {Vector3::right(), Vector3::forward()},
                              {Vector3::up(), Vector3::forward()}};
  for (const auto& axis : axes) {
    for (int i = 0; i < kSegments; ++i) {
      // Each pass draws one 30-degree chord from angle a to angle b; at i = 11, b reaches a full
      // turn and closes the ring.
      const float a = 2 * engine::Mathf::PI * static_cast<float>(i) / kSegments;
      const float b = 2 * engine::Mathf::PI * static_cast<float>(i + 1) / kSegments;
      GL::Vertex(centre + (axis[0] * std::cos(a) + axis[1] * std::sin(a)) * radius);
      GL::Vertex(centre + (axis[0] * std::cos(b) + axis[1] * std::sin(b)) * radius);
    }
  }
}

}  // namespace

SoldierDebugOverlay& SoldierDebugOverlay::instance() {
  static SoldierDebugOverlay overlay;
  return overlay;
}

void SoldierDebugOverlay::install(engine::Engine& engine) {
  // Discards any earlier choice, so setShown has to come after install to take effect.
  shown_ = false;
  // Right after the devices' input is committed, so a key press counts in its own frame.
  const auto afterCommit =
      static_cast<engine::SystemOrder>(static_cast<int>(engine::SystemOrder::InputCommit) + 1);
  engine.addSystem(engine::FrameStage::Input, afterCommit, *this);
}

void SoldierDebugOverlay::runStage(engine::FrameStage) {
  if (engine::Input::getKeyDown(engine::KeyCode::F4)) {
    shown_ = !shown_;
  }
}

void SoldierDebugOverlay::draw(const AI& soldier) {
  const engine::Transform& t = soldier.transform();
  const Vector3 position = t.position();
  const Vector3 up = t.up();
  const Vector3 eye = position + up * soldier.eyeHeight;
  GL::Begin(GL::LINES);
  sphere(position, kMarkRadius, kYellow);
  sphere(eye, kMarkRadius, Color::red());
  const Vector3 seen = soldier.lastVisibleTargetPosition;
  // Without a physics world nothing can block the line, so it is drawn green.
  const bool blocked = engine::physics::PhysicsWorld::exists() &&
                       engine::physics::PhysicsWorld::current().linecast(eye, seen).has_value();
  const Color sight = blocked ? Color::red() : Color::green();
  line(eye, seen, sight);
  sphere(seen, kMarkRadius, sight);
  if (const engine::GameObject* target = soldier.target.get()) {
    line(eye, target->transform().position() + up * soldier.targetEyeHeight, kYellow);
  }
  // Sits 0.6 units ahead of the eye to show which way the soldier faces.
  sphere(eye + t.forward() * 0.6f, kMarkRadius, Color::green());
  const engine::NavMeshAgent* agent = soldier.agent.get();
  // With no agent the radius is 0 and both blue marks fall on the eye.
  const float radius = agent != nullptr ? agent->radius() : 0;
  sphere(eye - t.right() * radius, kMarkRadius, kBlue);
  sphere(eye + t.right() * radius, kMarkRadius, kBlue);
  GL::End();
}

}  // namespace game
