#include "app/autoplay/marker_spotter.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/graphics/camera.h"
#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/ui_screen.h"

namespace app::autoplay {
namespace {

constexpr float kSamePlace = 4;
constexpr float kSightDistance = 250;

// Marker light: warm yellow, see-through, a column at least three times as tall as it is wide.
bool looksLikeMarker(const engine::MeshRenderer& renderer) {
  const engine::Material* material = renderer.material().get();
  if (material == nullptr || renderer.mesh() != engine::PrimitiveType::Cylinder) {
    return false;
  }
  const engine::Color c = material->color();
  const engine::Vector3 size = renderer.transform().lossyScale();
  return c.r > 0.85f && c.g > 0.7f && c.g < 0.95f && c.b < 0.5f && c.a < 0.6f &&
         size.y >= 3 * std::max(size.x, size.z);
}

bool onScreen(const engine::Camera& camera, engine::Vector3 point) {
  const engine::Vector3 screen = camera.WorldToScreenPoint(point);
  return screen.z > 0.3f && screen.x >= 0 && screen.y >= 0 &&
         screen.x <= static_cast<float>(engine::UiScreen::width()) &&
         screen.y <= static_cast<float>(engine::UiScreen::height());
}

engine::Vector3 flat(engine::Vector3 v) {
  return {v.x, 0, v.z};
}

}  // namespace

void MarkerSpotter::reset() {
  goal_.reset();
  visitedCount_ = 0;
  nextVisited_ = 0;
}

bool MarkerSpotter::visited(engine::Vector3 place) const {
  for (std::size_t i = 0; i < visitedCount_; ++i) {
    if (flat(visited_[i] - place).magnitude() < kSamePlace) {
      return true;
    }
  }
  return false;
}

void MarkerSpotter::look(const engine::Camera& camera, engine::Vector3 player) {
  float nearest = kSightDistance;
  bool goalLit = false;
  for (const engine::MeshRenderer* renderer : engine::MeshRenderer::all()) {
    if (!looksLikeMarker(*renderer)) {
      continue;
    }
    const engine::Transform& beam = renderer->transform();
    // The column is two units tall at scale 1, centred on its object: its foot is on the ground.
    const engine::Vector3 centre = beam.position();
    const engine::Vector3 foot = centre - beam.up() * beam.lossyScale().y;
    goalLit = goalLit || (goal_ && flat(foot - *goal_).magnitude() < kSamePlace);
    const float distance = flat(foot - player).magnitude();
    if (distance < nearest && !visited(foot) &&
        (onScreen(camera, centre) || onScreen(camera, foot))) {
      nearest = distance;
      goal_ = foot;
      goalLit = true;
    }
  }
  // The level put the marker out (its beat is over): nothing left to walk to there.
  if (!goalLit) {
    goal_.reset();
  }
}

void MarkerSpotter::reached() {
  if (!goal_) {
    return;
  }
  visited_[nextVisited_++ % kVisitedPlaces] = *goal_;
  visitedCount_ = std::min(visitedCount_ + 1, kVisitedPlaces);
  goal_.reset();
}

}  // namespace app::autoplay
