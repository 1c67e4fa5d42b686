#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/matrix.h"
#include "platform/engine/math/vector.h"

namespace engine::terrain {

// A still water surface: the object's local XZ square of 10 x 10 (the Plane primitive's, so a
// MeshRenderer Plane on the same object draws it) at the object's height. Ground more than
// `wadeDepth` below the surface is no place to walk: the navigation mesh leaves it out, so
// soldiers keep to the banks and the fords.
class Water final : public Component {
 public:
  ENGINE_CLASS(Water);
  float wadeDepth = 0.8f;

  // Whether the world point (x, z) lies over this water.
  bool covers(Vector3 worldPoint) const;
  float surfaceHeight() const;
  // Whether ground at the world point is under more than wadeDepth of this water.
  bool tooDeep(Vector3 groundPoint) const;

  // The same questions for many points, with the water's place worked out once: the navigation
  // mesh asks them of every vertex of a terrain. Holds while the water stays where it was.
  class Probe {
   public:
    explicit Probe(const Water& water);
    bool covers(Vector3 worldPoint) const;
    bool tooDeep(Vector3 groundPoint) const;

   private:
    Matrix4x4 worldToLocal_;
    float surface_;
    float wadeDepth_;
  };
};

}  // namespace engine::terrain
