/*
 * Carries the ray into the shape's own space, where the shape is centred on the origin and lined
 * up with the axes, finds the entry there and rotates the normal back. The direction d spans the
 * whole ray and is not normalised, so a solution t is already the fraction to report. The capsule
 * reuses the sphere test for its side and both caps. Only a result of Hit makes the contents of
 * `hit` meaningful, because a miss may leave partial values in it.
 */
#include "platform/physics/shape_ray.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <cmath>
#include <utility>

namespace engine::physics {
namespace {

constexpr btScalar kParallel = 1e-12f;

// Entry of the ray o + t d (t in [0, 1]) into the sphere of `radius` at the origin; the ray
// starts outside it.
bool raySphere(const btVector3& o, const btVector3& d, btScalar radius, btScalar& t) {
  // Solves a t^2 + 2 b t + c = 0. For o = (-3, 0, 0), d = (4, 0, 0) and radius 1, a = 16, b = -12
  // and c = 8, the discriminant is 16 and t = (12 - 4) / 16 = 0.5.
  const btScalar a = d.length2();
  const btScalar b = o.dot(d);
  const btScalar c = o.length2() - radius * radius;
  const btScalar discriminant = b * b - a * c;
  if (a < kParallel || discriminant < 0) {
    return false;
  }
  // The smaller root is the entry, the larger one the exit; a negative entry means the sphere lies
  // behind the start or around it.
  t = (-b - std::sqrt(discriminant)) / a;
  return t >= 0 && t <= 1;
}

bool rayBox(const btVector3& o, const btVector3& d, const btVector3& half, ShapeRayHit& hit) {
  if (std::fabs(o.x()) <= half.x() && std::fabs(o.y()) <= half.y() &&
      std::fabs(o.z()) <= half.z()) {
    return false;
  }
  btScalar enter = 0;
  btScalar exit = 1;
  int axis = -1;
  // Each axis narrows the stretch of the ray that lies between its two faces. With half extents of
  // 1, o = (-3, 0, 0) and d = (4, 0, 0), x gives 0.5 to 1, so the ray enters at 0.5 through the
  // face with normal -x.
  for (int i = 0; i < 3; ++i) {
    // Dividing by a near-zero component is avoided: such a ray stays between the two faces or
    // outside them all the way.
    if (std::fabs(d[i]) < kParallel) {
      if (std::fabs(o[i]) > half[i]) {
        return false;
      }
      continue;
    }
    btScalar near = (-half[i] - o[i]) / d[i];
    btScalar far = (half[i] - o[i]) / d[i];
    if (near > far) {
      std::swap(near, far);
    }
    if (near > enter) {
      enter = near;
      axis = i;
    }
    exit = std::fmin(exit, far);
    if (enter > exit) {
      return false;
    }
  }
  // With no axis recorded there is no face to take the normal from, and -1 must not index it.
  if (axis < 0) {
    return false;
  }
  hit.fraction = enter;
  hit.normal.setZero();
  hit.normal[axis] = d[axis] > 0 ? -1 : 1;
  return true;
}

bool rayCapsule(const btVector3& o, const btVector3& d, btScalar radius, btScalar halfHeight,
                int axis, ShapeRayHit& hit) {
  // Outside means farther than the radius from the capsule's inner segment.
  btVector3 nearest(0, 0, 0);
  nearest[axis] = std::fmax(-halfHeight, std::fmin(halfHeight, o[axis]));
  if ((o - nearest).length2() <= radius * radius) {
    return false;
  }
  // Lies past the end of the ray, so a valid entry replaces it and what is left above 1 means a
  // miss.
  btScalar best = 2;
  // The round side: the ray without its part along the axis against a circle.
  btVector3 flatO = o;
  btVector3 flatD = d;
  // Clearing the axis part leaves t unchanged. A ray along the axis becomes zero here, fails the
  // side test and is left to the caps.
  flatO[axis] = 0;
  flatD[axis] = 0;
  btScalar t = 0;
  if (raySphere(flatO, flatD, radius, t) && std::fabs(o[axis] + t * d[axis]) <= halfHeight) {
    best = t;
    hit.normal = (flatO + flatD * t) / radius;
  }
  // The caps: a ray entering a cap sphere has entered the capsule no sooner, so the nearest
  // entry of all is the capsule's.
  for (const btScalar side : {-halfHeight, halfHeight}) {
    btVector3 cap(0, 0, 0);
    cap[axis] = side;
    if (raySphere(o - cap, d, radius, t) && t < best) {
      best = t;
      hit.normal = (o - cap + d * t) / radius;
    }
  }
  hit.fraction = best;
  return best <= 1;
}

}  // namespace

ShapeRay rayTestShape(const btCollisionObject& object, const btVector3& from, const btVector3& to,
                      ShapeRayHit& hit) {
  const btCollisionShape* shape = object.getCollisionShape();
  const btTransform& pose = object.getWorldTransform();
  const btVector3 o = pose.invXform(from);
  const btVector3 d = pose.invXform(to) - o;
  bool entered = false;
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      entered =
          rayBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), hit);
      break;
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar radius = static_cast<const btSphereShape*>(shape)->getRadius();
      btScalar t = 0;
      entered = o.length2() > radius * radius && raySphere(o, d, radius, t);
      if (entered) {
        hit.fraction = t;
        hit.normal = (o + d * t) / radius;
      }
      break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* capsule = static_cast<const btCapsuleShape*>(shape);
      entered = rayCapsule(o, d, capsule->getRadius(), capsule->getHalfHeight(),
                           capsule->getUpAxis(), hit);
      break;
    }
    default:
      return ShapeRay::Unsupported;
  }
  if (!entered) {
    return ShapeRay::Miss;
  }
  hit.normal = pose.getBasis() * hit.normal;
  return ShapeRay::Hit;
}

}  // namespace engine::physics
