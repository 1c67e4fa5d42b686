#include "platform/terrain/water.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/scene_file/field_codec.h"

namespace engine::terrain {
namespace {

// Half the side of the Plane primitive.
constexpr float kHalfSide = 5;

}  // namespace

bool Water::covers(Vector3 worldPoint) const {
  const Vector3 local = transform().localToWorldMatrix().inverse().MultiplyPoint(
      {worldPoint.x, surfaceHeight(), worldPoint.z});
  return std::abs(local.x) <= kHalfSide && std::abs(local.z) <= kHalfSide;
}

float Water::surfaceHeight() const {
  return transform().position().y;
}

bool Water::tooDeep(Vector3 groundPoint) const {
  return groundPoint.y < surfaceHeight() - wadeDepth && covers(groundPoint);
}

ENGINE_DESCRIBE(Water) {
  c.field(ENGINE_MEMBER(wadeDepth));
}

}  // namespace engine::terrain
