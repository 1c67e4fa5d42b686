#include "app/autoplay/marker_spotter.h"

#include "platform/engine/game_object.h"
#include "platform/engine/graphics/camera.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/ui_screen.h"

namespace app::autoplay {
namespace {

// A marker's beam stands tall over roofs and walls; a player spots it by its top.
constexpr float kBeamHeight = 8.0f;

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

void MarkerSpotter::collect(engine::GameObject& object) {
  if (object.compareTag(kTag)) {
    markers_.push_back({&object});
  }
  for (const auto& child : object.children()) {
    collect(*child);
  }
}

void MarkerSpotter::begin(const engine::Scene& scene) {
  markers_.clear();
  for (const auto& root : scene.roots()) {
    collect(*root);
  }
}

void MarkerSpotter::look(const engine::Camera& camera) {
  for (Marker& marker : markers_) {
    const engine::GameObject* object = marker.object.get();
    if (!marker.seen && object != nullptr && object->activeInHierarchy() &&
        onScreen(camera, object->transform().position() + engine::Vector3{0, kBeamHeight, 0})) {
      marker.seen = true;
    }
  }
}

std::optional<engine::Vector3> MarkerSpotter::goal(engine::Vector3 from) const {
  std::optional<engine::Vector3> best;
  float bestDistance = 0;
  for (const Marker& marker : markers_) {
    const engine::GameObject* object = marker.object.get();
    if (!marker.seen || marker.done || object == nullptr || !object->activeInHierarchy()) {
      continue;
    }
    const engine::Vector3 at = object->transform().position();
    const float distance = flat(at - from).magnitude();
    if (!best || distance < bestDistance) {
      best = at;
      bestDistance = distance;
    }
  }
  return best;
}

void MarkerSpotter::reached(engine::Vector3 at) {
  for (Marker& marker : markers_) {
    const engine::GameObject* object = marker.object.get();
    if (object != nullptr && object->activeInHierarchy() &&
        flat(object->transform().position() - at).magnitude() < kReach) {
      marker.done = true;
    }
  }
}

}  // namespace app::autoplay
