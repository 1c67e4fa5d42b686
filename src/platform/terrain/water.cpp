/*
 * Tells whether a point lies over the water's square and whether the ground there is too deep to
 * walk. Water's own methods build a Probe for each call, which inverts the object's matrix and
 * copies the surface height and wade depth.
 */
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
  return Probe(*this).covers(worldPoint);
}

float Water::surfaceHeight() const {
  return transform().position().y;
}

bool Water::tooDeep(Vector3 groundPoint) const {
  return Probe(*this).tooDeep(groundPoint);
}

Water::Probe::Probe(const Water& water)
    : worldToLocal_(water.transform().localToWorldMatrix().inverse()),
      surface_(water.surfaceHeight()),
      wadeDepth_(water.wadeDepth) {}

bool Water::Probe::covers(Vector3 worldPoint) const {
  // The point's own height is swapped for the surface's, so on a tilted object it cannot shift the
  // local x and z.
  const Vector3 local = worldToLocal_.MultiplyPoint({worldPoint.x, surface_, worldPoint.z});
  return std::abs(local.x) <= kHalfSide && std::abs(local.z) <= kHalfSide;
}

bool Water::Probe::tooDeep(Vector3 groundPoint) const {
  // The cheap height test comes first and spares high ground the matrix product. With the surface
  // at 3 and wadeDepth 0.8, ground at 2.5 can be waded and ground at 2 cannot.
  return groundPoint.y < surface_ - wadeDepth_ && covers(groundPoint);
}

ENGINE_DESCRIBE(Water) {
  c.field(ENGINE_MEMBER(wadeDepth));
}

}  // namespace engine::terrain
