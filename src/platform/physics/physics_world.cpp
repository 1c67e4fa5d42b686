/*
 * Mirrors the engine's colliders, rigid bodies and character bodies into a Bullet world and
 * answers ray, sweep and overlap queries against it. A collider enters through registerCollider(),
 * gets its shape in rebuild() and is placed in Bullet by insert(); extract() takes it out again. A
 * step pushes changed transforms in, moves the characters, runs Bullet, writes body poses back and
 * then reports trigger overlaps. The public queries push transforms first too, while the character
 * queries use the poses Bullet already has. Members of entries_, bodies_ and characters_ hold
 * their own slot index, so removal swaps the last one in and order is not kept.
 */
#include "platform/physics/physics_world.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/character_body.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_ray.h"
#include "platform/physics/trigger_tracker.h"

namespace engine::physics {
namespace {

// Broadphase groups, for which pairs Bullet looks at in its steps: static colliders meet only
// what moves by physics and triggers; triggers meet everything but triggers.
constexpr int kStaticGroup = 1;
constexpr int kDynamicGroup = 2;
constexpr int kKinematicGroup = 4;
constexpr int kTriggerGroup = 8;
constexpr int kAllGroups = kStaticGroup | kDynamicGroup | kKinematicGroup | kTriggerGroup;

// Initial capacity of the shared hit buffer, not a limit: a ray with more hits makes the vector
// grow.
constexpr std::size_t kSharedHits = 64;

// Sweeps ignore surfaces the shape moves along or away from.
constexpr float kGrazing = -1e-3f;

// rebuild() stores the collider as the object's user pointer. An object without one, such as the
// temporary probe of overlapSphere(), gives null.
Collider* colliderOf(const btCollisionObject* object) {
  return static_cast<Collider*>(object->getUserPointer());
}

Collider* colliderOf(const btBroadphaseProxy* proxy) {
  return colliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// The object's Rigidbody. The class is final, so the exact type answers what a cast would find
// by walking the class hierarchy of every component of the object.
Rigidbody* rigidbodyOf(const GameObject& object) {
  // A destroyed Rigidbody may still be in the list, so it is passed over and a live one after it
  // can be found.
  for (const auto& component : object.components()) {
    const Component& candidate = *component;
    if (typeid(candidate) == typeid(Rigidbody) && !candidate.isDestroyed()) {
      return static_cast<Rigidbody*>(component.get());
    }
  }
  return nullptr;
}

// One of the two sits in the other's hierarchy (or they share an object): they move as one.
bool related(const Collider& a, const Collider& b) {
  return a.transform().isChildOf(b.transform()) || b.transform().isChildOf(a.transform());
}

// What a query may hit. A character body's own movement (`self` set) passes through its own
// hierarchy, triggers and the colliders it ignores, on every layer.
struct Filter {
  LayerMask mask;
  bool triggers = true;
  const Collider* self = nullptr;
  const PhysicsWorld* world = nullptr;

  // With `self` set, `mask` and `triggers` play no part and `world` must be set as well. An object
  // without a collider is refused, which lets the callbacks use the collider of a hit without a
  // null check.
  bool accepts(const btBroadphaseProxy* proxy) const {
    const Collider* collider = colliderOf(proxy);
    if (collider == nullptr) {
      return false;
    }
    if (self != nullptr) {
      return !collider->isTrigger() && !related(*self, *collider) &&
             !world->isCollisionIgnored(*self, *collider);
    }
    return (triggers || !collider->isTrigger()) && mask.contains(collider->gameObject().layer());
  }
};

struct Ray {
  btVector3 from;
  btVector3 to;
  float length = 0;
};

bool finite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Turns a query into a segment, or returns false and leaves `ray` as it was. Direction (0, 0, 5)
// with maxDistance 10 ends 10 units along z, as only the heading of `direction` counts. An
// infinite maxDistance is cut to kMaxRayLength.
bool makeRay(Vector3 origin, Vector3 direction, float maxDistance, Ray& ray) {
  const Vector3 unit = direction.normalized();
  // A unit vector has a squared length near 1, so 0.5 separates it from the zero vector. The
  // comparisons are negated so that NaN, which fails every comparison, is refused too.
  if (!finite(origin) || !(unit.sqrMagnitude() > 0.5f) || !(maxDistance > 0.0f)) {
    return false;
  }
  ray.length = std::min(maxDistance, PhysicsWorld::kMaxRayLength);
  ray.from = toBt(origin);
  ray.to = toBt(origin + unit * ray.length);
  return true;
}

// Converts a fraction of the ray into world values: 0.25 on a ray of length 20 gives distance 5
// and a point a quarter of the way along. The object must have a collider, which Filter::accepts()
// ensures.
RaycastHit makeHit(const Ray& ray, float fraction, const btVector3& normal,
                   const btCollisionObject* object) {
  Collider* collider = colliderOf(object);
  RaycastHit hit;
  hit.point = fromBt(ray.from.lerp(ray.to, fraction));
  hit.normal = fromBt(normal).normalized();
  hit.distance = fraction * ray.length;
  hit.collider = collider;
  hit.transform = &collider->transform();
  return hit;
}

// Bullet may give a normal in the object's own space. Only the basis is applied to it, since a
// direction must not be shifted by the object's position.
btVector3 worldNormal(const btVector3& normal, bool inWorldSpace, const btCollisionObject* object) {
  return inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
}

// A ray's candidate from Bullet's broadphase: a box, sphere or capsule is tested here, and a hit
// handed to `found`; true when Bullet is to test the candidate itself (a mesh).
template <class Found>
bool testsHere(const Filter& filter, const Ray& ray, btBroadphaseProxy* proxy, Found&& found) {
  if (!filter.accepts(proxy)) {
    return false;
  }
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  ShapeRayHit hit;
  const ShapeRay result = rayTestShape(*object, ray.from, ray.to, hit);
  if (result == ShapeRay::Hit) {
    found(hit, object);
  }
  // A miss gives false just as a hit does, because the shape has been fully tested by then and
  // Bullet need not repeat it.
  return result == ShapeRay::Unsupported;
}

// Keeps every hit, in the order Bullet's broadphase reports them, one per collider. Boxes,
// spheres and capsules are tested here as Bullet hands them over; meshes go on to Bullet's test,
// which may report several triangles in a row (the nearest stays, in the place of the first).
struct AllHitsCallback final : btCollisionWorld::RayResultCallback {
  AllHitsCallback(const Ray& ray_, const Filter& filter_, std::vector<RaycastHit>& hits_)
      : ray(ray_), filter(filter_), hits(hits_) {
    // Triangles that face away from the ray are not reported, so a ray starting inside a closed
    // mesh does not hit its walls from within.
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }

  // Bullet asks this for each candidate along the ray, and the answer doubles as the test of
  // simple shapes. The method is const, so results go out through the `hits` reference.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return testsHere(filter, ray, proxy, [&](const ShapeRayHit& hit, const btCollisionObject* o) {
      add(makeHit(ray, hit.fraction, hit.normal, o));
    });
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool inWorldSpace) override {
    m_collisionObject = result.m_collisionObject;
    add(makeHit(ray, result.m_hitFraction,
                worldNormal(result.m_hitNormalLocal, inWorldSpace, result.m_collisionObject),
                result.m_collisionObject));
    // The closest fraction is never narrowed here and stays at its initial 1, so Bullet keeps
    // reporting hits beyond this one.
    return m_closestHitFraction;
  }

  void add(const RaycastHit& hit) const {
    // Comparing with the last entry is enough, since Bullet finishes one object before it goes to
    // the next. Triangles of one mesh at distances 7, 4 and 9 leave a single entry at 4.
    if (!hits.empty() && hits.back().collider == hit.collider) {
      if (hit.distance < hits.back().distance) {
        hits.back() = hit;
      }
    } else {
      hits.push_back(hit);
    }
  }

  const Ray& ray;
  const Filter& filter;
  std::vector<RaycastHit>& hits;
};

// The nearest hit; boxes, spheres and capsules are tested here, meshes by Bullet.
struct ClosestHitCallback final : btCollisionWorld::RayResultCallback {
  ClosestHitCallback(const Ray& ray_, const Filter& filter_) : ray(ray_), filter(filter_) {
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return testsHere(filter, ray, proxy, [&](const ShapeRayHit& hit, const btCollisionObject* o) {
      keep(hit.fraction, hit.normal, o);
    });
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool inWorldSpace) override {
    // Narrowing the fraction makes Bullet drop triangles farther than this one. Hits from
    // needsCollision() cannot narrow it, as that method is const, so a mesh at 0.6 may still
    // arrive after a sphere at 0.3; keep() then discards it.
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    keep(result.m_hitFraction,
         worldNormal(result.m_hitNormalLocal, inWorldSpace, result.m_collisionObject),
         result.m_collisionObject);
    return result.m_hitFraction;
  }

  void keep(float candidateFraction, const btVector3& candidateNormal,
            const btCollisionObject* candidate) const {
    // The comparison is strict, so of two hits at the same fraction the first reported one stays.
    if (candidateFraction < fraction) {
      fraction = candidateFraction;
      normal = candidateNormal;
      object = candidate;
    }
  }

  const Ray& ray;
  const Filter& filter;
  // Starts beyond the ray's end, which is fraction 1, so the first hit is taken whatever its
  // distance. The result fields are mutable because needsCollision() is const and has to record
  // hits.
  mutable float fraction = 2;
  mutable btVector3 normal{0, 0, 0};
  mutable const btCollisionObject* object = nullptr;
};

// Without a `direction` (sphere casts), what the shape overlaps where it starts is skipped:
// Bullet reports some such shapes at distance 0 and passes over others. With one (character
// movement), any surface stops the shape unless it moves along or away from it, so a body that
// ends up inside something can still get out.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const Filter& filter_, const btVector3* direction_)
      : filter(filter_), direction(direction_) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool inWorldSpace) override {
    const btVector3 n =
        worldNormal(result.m_hitNormalLocal, inWorldSpace, result.m_hitCollisionObject);
    // For a unit direction (0, 0, 1), a wall facing it with normal (0, 0, -1) gives -1 and stops
    // the sweep, while a side wall with normal (1, 0, 0) gives 0, above -0.001, and is skipped.
    // Scaling the limit by the normal's length keeps the test the same for normals that are not
    // unit length.
    const bool skipped = direction != nullptr ? n.dot(*direction) >= kGrazing * n.length()
                                              : result.m_hitFraction <= 0;
    if (skipped) {
      // Returning the fraction unchanged keeps the rest of the sweep open, so a surface farther on
      // can still be found.
      return m_closestHitFraction;
    }
    m_closestHitFraction = result.m_hitFraction;
    object = result.m_hitCollisionObject;
    normal = n;
    point = result.m_hitPointLocal;
    return result.m_hitFraction;
  }

  const Filter& filter;
  const btVector3* direction;
  const btCollisionObject* object = nullptr;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const Filter& filter_, const btCollisionObject& probe_,
                  std::vector<Collider*>& colliders_)
      : filter(filter_), probe(probe_), colliders(colliders_) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet also reports points where the shapes are merely close, with a positive distance. Only
    // touching or overlapping shapes count.
    if (point.getDistance() > 0) {
      return 0;
    }
    // Bullet may pass the probe as either of the two objects, so the other one has to be picked
    // out.
    const btCollisionObject* other =
        a->getCollisionObject() == &probe ? b->getCollisionObject() : a->getCollisionObject();
    Collider* collider = colliderOf(other);
    // One collider can yield several contact points, for example from several triangles of a mesh,
    // yet it is listed once.
    if (std::find(colliders.begin(), colliders.end(), collider) == colliders.end()) {
      colliders.push_back(collider);
    }
    return 0;
  }

  const Filter& filter;
  const btCollisionObject& probe;
  std::vector<Collider*>& colliders;
};

// The deepest overlap of a character's capsule with a solid, as the move that ends it.
struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
  // Overlaps of less than `tolerance` are left alone; the push leaves a gap of `margin`.
  PenetrationCallback(const Filter& filter_, const btCollisionObject& self_, float tolerance,
                      float margin_)
      : filter(filter_), self(self_), deepest(tolerance), margin(margin_) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Distance is negative where shapes overlap, so depth is positive there. With tolerance 0.01
    // and margin 0.02, a depth of 0.05 gives a push 0.07 long. Only the deepest contact counts;
    // pushes from several solids are not added up.
    const btScalar depth = -point.getDistance();
    if (depth > deepest) {
      deepest = depth;
      // The normal points from the second object to the first.
      const btVector3 out =
          a->getCollisionObject() == &self ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
      push = out * (depth + margin);
    }
    return 0;
  }

  const Filter& filter;
  const btCollisionObject& self;
  btScalar deepest;
  btScalar margin;
  btVector3 push{0, 0, 0};
};

// Keeps Bullet from looking at pairs that never interact: colliders of one hierarchy, ignored
// pairs, and the group combinations above.
struct PairFilter final : btOverlapFilterCallback {
  // Each side's mask must hold the other's group. Static against static fails, as group 1 is not
  // in mask 10 (2 + 8); static against trigger passes, as 8 is in 10 and 1 is in the trigger's
  // mask 7. This cheap test comes before the walk through the hierarchies.
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
        (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
      return false;
    }
    const Collider* first = colliderOf(a);
    const Collider* second = colliderOf(b);
    return !related(*first, *second) && !world->isCollisionIgnored(*first, *second);
  }

  // Must be set before the first collider enters Bullet, since needBroadphaseCollision() uses it
  // without a check. The PhysicsWorld constructor does so.
  const PhysicsWorld* world = nullptr;
};

// A mirrored object has a negative scale, such as (-2, 1, 1), while a shape needs sizes without a
// sign. The signed scale is still used to place the collider's center.
Vector3 absolute(Vector3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

// The order of the members matters: the Bullet world holds pointers to the dispatcher, broadphase,
// solver and configuration, so it has to be built after them and destroyed before them.
struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter pairFilter;
  TriggerTracker triggers;
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  if (engine_.services().find<PhysicsWorld>() != nullptr) {
    std::fputs("commando: a second physics world was created while one is running\n", stderr);
    std::abort();
  }
  engine_.services().provide(this);
  impl_->pairFilter.world = this;
  impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->pairFilter);
  // Static colliders get new bounds when they move, not every step.
  impl_->world.setForceUpdateAllAabbs(false);
  impl_->world.setGravity(btVector3(0, -9.81f, 0));
  // Room for a line of fire through a crowd, so that shots do not grow it mid-fight.
  hits_.reserve(kSharedHits);
  engine_.addSystem(FrameStage::Physics, SystemOrder::PhysicsStep, *this);
}

PhysicsWorld::~PhysicsWorld() {
  // Taking the last entry each time leaves nothing to move into its place. Unregistering also
  // clears the collider's link to this world.
  while (!entries_.empty()) {
    unregisterCollider(*entries_.back().collider);
  }
  // Character bodies can outlive the world, so their pointer to it is cleared here.
  for (CharacterBody* character : characters_) {
    character->world_ = nullptr;
    character->slot_ = -1;
  }
  // The engine is touched only if it still exists and is the current one, as the world may be
  // destroyed after it.
  if (Engine::exists() && &Engine::current() == &engine_) {
    engine_.removeSystem(*this);
    engine_.services().withdraw(this);
  }
}

// Ends the program when there is no world, so callers get a reference without a null check. Code
// that can do without physics asks exists() first.
PhysicsWorld& PhysicsWorld::current() {
  PhysicsWorld* world = currentService<PhysicsWorld>();
  if (world == nullptr) {
    std::fputs("commando: physics used before the physics world was installed\n", stderr);
    std::abort();
  }
  return *world;
}

bool PhysicsWorld::exists() {
  return currentService<PhysicsWorld>() != nullptr;
}

std::unique_ptr<PhysicsWorld> installPhysics(Engine& engine) {
  return std::make_unique<PhysicsWorld>(engine);
}

void PhysicsWorld::runStage(FrameStage stage) {
  if (stage == FrameStage::Physics) {
    step(engine_.clock().fixedDeltaTime());
  }
}

// The order carries the result from one phase to the next: characters move against colliders that
// are already up to date, and triggers are delivered after writeBack(), when the transforms show
// the poses of this step.
void PhysicsWorld::step(float seconds) {
  syncTransforms();
  // Zero, negative or NaN time still brings the transforms into Bullet, but nothing moves and no
  // triggers are delivered.
  if (!(seconds > 0.0f)) {
    return;
  }
  // An index with the size read anew each round stays valid if characters_ grows during the loop,
  // which an iterator would not.
  for (std::size_t i = 0; i < characters_.size(); ++i) {
    characters_[i]->step(seconds);
  }
  if (bodies_.empty()) {
    // Nothing moves by physics: of a step only the trigger overlaps are wanted. Bullet's islands,
    // kinematic states and solver would each walk every collider, thousands of static ones in a
    // mission, for nothing; so would its pass over the bounds, which every move has already
    // brought up to date (pushTransform).
    impl_->world.computeOverlappingPairs();
    impl_->dispatcher.dispatchAllCollisionPairs(impl_->world.getPairCache(),
                                                impl_->world.getDispatchInfo(), &impl_->dispatcher);
    // No full step ran, so the previous poses of kinematic objects grow old from here on. The
    // first full step has to settle them.
    kinematicPosesStale_ = true;
  } else {
    if (kinematicPosesStale_) {
      settleKinematicPoses();
    }
    // Zero substeps makes Bullet advance by exactly `seconds` in a single step, with no time
    // carried over and no interpolated poses.
    impl_->world.stepSimulation(seconds, 0, seconds);
  }
  writeBack();
  collectTriggers();
  impl_->triggers.deliver();
}

Vector3 PhysicsWorld::gravity() const {
  return fromBt(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(Vector3 gravity) {
  // Bullet passes the new gravity on to awake bodies only.
  impl_->world.setGravity(toBt(gravity));
  // Each body that uses gravity is given the new value and woken; otherwise a sleeping one would
  // stay at rest even if its support no longer holds it under the new gravity.
  for (Rigidbody* body : bodies_) {
    if (body->useGravity_) {
      body->collider_->object_->setGravity(toBt(gravity));
      body->collider_->object_->activate(true);
    }
  }
}

// Counts what is in Bullet, not what is registered: a collider without volume is in entries_ but
// not in this number.
std::size_t PhysicsWorld::colliderCount() const {
  return static_cast<std::size_t>(impl_->world.getNumCollisionObjects());
}

// An explicit choice by the caller wins; only WorldSetting falls back to the world's own flag.
bool PhysicsWorld::hitsTriggers(TriggerQuery triggers) const {
  return triggers == TriggerQuery::WorldSetting ? queriesHitTriggers_
                                                : triggers == TriggerQuery::Hit;
}

// --- Colliders coming and going ------------------------------------------------------------

void PhysicsWorld::registerCollider(Collider& collider) {
  if (collider.world_ != nullptr) {
    return;
  }
  GameObject& object = collider.gameObject();
  // This is only a warning. The collider still joins the world and collides, because Bullet's
  // groups do not depend on the layer.
  if (object.layer() < 0 || object.layer() >= kLayerCount) {
    Log::warning("Collider on " + object.path() + " is on layer " + std::to_string(object.layer()) +
                 ", outside 0 to 31: no layer mask holds it");
  }
  collider.world_ = this;
  collider.slot_ = static_cast<std::int32_t>(entries_.size());
  entries_.push_back(Entry{&collider, &collider.transform()});
  collider.transform().markMirrored();
  // A Rigidbody drives one collider, the first suitable one to register. A second collider on the
  // same object finds body->collider_ taken, gets no body and is inserted as a static one or a
  // trigger.
  if (collider.body_ == nullptr && collider.canBeDynamic()) {
    Rigidbody* body = rigidbodyOf(object);
    if (body != nullptr && body->isActiveAndEnabled() && body->collider_ == nullptr) {
      body->collider_ = &collider;
      collider.body_ = body;
    }
  }
  rebuild(collider);
}

void PhysicsWorld::unregisterCollider(Collider& collider) {
  if (collider.world_ != this) {
    return;
  }
  // Comes first, while the collider still has its place in the world and its object can be taken
  // out of Bullet.
  extract(collider);
  const auto slot = static_cast<std::size_t>(collider.slot_);
  // The last entry fills the gap: removing A from [A, B, C] gives [C, B] with C's slot set to 0.
  // When the removed entry is itself the last, it is copied onto itself and then popped.
  entries_[slot] = entries_.back();
  entries_[slot].collider->slot_ = static_cast<std::int32_t>(slot);
  entries_.pop_back();
  collider.world_ = nullptr;
  collider.slot_ = -1;
}

// Makes the shape anew for the current scale and puts the collider back. It is taken out first
// because Bullet's bounds and contacts belong to the old shape.
void PhysicsWorld::rebuild(Collider& collider) {
  extract(collider);
  // Remembered so that syncTransforms() can tell a change of scale, which needs a new shape, from
  // a plain move.
  collider.scale_ = collider.transform().lossyScale();
  std::unique_ptr<btCollisionShape> shape = collider.makeShape(absolute(collider.scale_));
  // The collider stays registered although it is out of Bullet, so a later change of its scale
  // brings it back here and may let it in.
  if (shape == nullptr) {
    collider.shape_.reset();
    Log::error(collider.describe() + " on " + collider.gameObject().path() +
               " has no volume at world scale " + Collider::text(collider.scale_) +
               "; it stays out of the physics world");
    return;
  }
  if (collider.object_ == nullptr) {
    collider.object_ = BodyStorage::make(shape.get());
    collider.object_->setUserPointer(&collider);
  } else {
    collider.object_->setCollisionShape(shape.get());
  }
  // The old shape is freed by this assignment, after the object has been pointed at the new one.
  collider.shape_ = std::move(shape);
  insert(collider);
}

// Decides how Bullet treats the collider and adds it. The object must have its shape and must not
// be in the world yet. A collider with a character is kinematic whatever its Rigidbody says, and
// one with neither is static.
void PhysicsWorld::insert(Collider& collider) {
  btRigidBody& object = *collider.object_;
  Rigidbody* body = collider.body_;
  const bool kinematic = collider.character_ != nullptr || (body != nullptr && body->isKinematic_);
  const bool dynamic = body != nullptr && !kinematic;

  // Bullet marks an object of zero mass as static, so this has to come before setCollisionFlags(),
  // which replaces that mark with the flags chosen here.
  object.setMassProps(0, btVector3(0, 0, 0));
  int flags = collider.isTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else if (!dynamic) {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  }
  object.setCollisionFlags(flags);
  // Clears motion left from an earlier stay in the world. For a dynamic body, extract() has
  // already saved it in the Rigidbody.
  object.setLinearVelocity(btVector3(0, 0, 0));
  object.setAngularVelocity(btVector3(0, 0, 0));

  // The center is scaled, then rotated, then added to the position: center (0, 1, 0) at scale 2 on
  // an unrotated object at (5, 0, 0) puts the Bullet object at (5, 2, 0). writeBack() undoes the
  // same offset.
  const Transform& transform = collider.transform();
  const Quaternion rotation = transform.rotation();
  const btTransform pose(
      toBt(rotation),
      toBt(transform.position() + rotation * Vector3::Scale(collider.center_, collider.scale_)));
  // Current and previous pose are set alike, so that Bullet does not read the placement as
  // movement.
  object.setWorldTransform(pose);
  object.setInterpolationWorldTransform(pose);

  int group = kStaticGroup;
  int mask = kDynamicGroup | kTriggerGroup;
  if (dynamic) {
    group = kDynamicGroup;
    mask = kAllGroups;
  } else if (kinematic) {
    group = kKinematicGroup;
    mask = kDynamicGroup | kTriggerGroup;
  }
  // Comes last so that it overrides the choice above: a trigger stays in the trigger group even
  // when a Rigidbody moves it.
  if (collider.isTrigger_) {
    group = kTriggerGroup;
    mask = kAllGroups & ~kTriggerGroup;
  }

  if (dynamic) {
    body->configure();
    object.forceActivationState(ACTIVE_TAG);
    object.setDeactivationTime(0);
    impl_->world.addRigidBody(&object, group, mask);
    body->slot_ = static_cast<std::int32_t>(bodies_.size());
    // The pose last written belongs to an earlier stay in Bullet, so pushTransform() must not
    // compare against it.
    body->written_ = false;
    bodies_.push_back(body);
  } else if (body != nullptr) {
    // Kept awake because a kinematic body is moved through its transform, not by forces that would
    // wake it.
    object.forceActivationState(DISABLE_DEACTIVATION);
    impl_->world.addRigidBody(&object, group, mask);
  } else {
    // Untouched static colliders sleep, so that Bullet does not refresh their bounds each step;
    // triggers and character capsules stay awake so their overlaps are always looked at.
    const bool awake = collider.isTrigger_ || kinematic;
    object.forceActivationState(awake ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    impl_->world.addCollisionObject(&object, group, mask);
  }
  collider.inBullet_ = true;
}

void PhysicsWorld::extract(Collider& collider) {
  if (!collider.inBullet_) {
    return;
  }
  btRigidBody& object = *collider.object_;
  // Only dynamic bodies have a slot in bodies_. Their velocities are kept in the Rigidbody because
  // insert() zeroes those of the Bullet object.
  if (Rigidbody* body = collider.body_; body != nullptr && body->slot_ >= 0) {
    body->velocity_ = fromBt(object.getLinearVelocity());
    body->angularVelocity_ = fromBt(object.getAngularVelocity());
    const auto slot = static_cast<std::size_t>(body->slot_);
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot_ = static_cast<std::int32_t>(slot);
    bodies_.pop_back();
    body->slot_ = -1;
  }
  // Bullet's dynamics world recognises rigid bodies in this call, so it fits objects added by
  // either addRigidBody() or addCollisionObject().
  impl_->world.removeCollisionObject(&object);
  collider.inBullet_ = false;
}

void PhysicsWorld::addCharacter(CharacterBody& character) {
  if (character.world_ != nullptr) {
    return;
  }
  character.world_ = this;
  character.slot_ = static_cast<std::int32_t>(characters_.size());
  characters_.push_back(&character);
}

void PhysicsWorld::removeCharacter(CharacterBody& character) {
  if (character.world_ != this) {
    return;
  }
  // The same swap with the last element as in unregisterCollider(), so the order in which
  // characters step can change after a removal.
  const auto slot = static_cast<std::size_t>(character.slot_);
  characters_[slot] = characters_.back();
  characters_[slot]->slot_ = static_cast<std::int32_t>(slot);
  characters_.pop_back();
  character.world_ = nullptr;
  character.slot_ = -1;
}

// --- Keeping transforms and the world in step ---------------------------------------------

void PhysicsWorld::syncTransforms() {
  // The change count lets a query return at once when no mirrored transform has moved since the
  // last sync, without walking the entries.
  if (Transform::mirroredChangeCount() == syncedChangeCount_) {
    return;
  }
  for (const Entry& entry : entries_) {
    if (!entry.transform->hasChanged()) {
      continue;
    }
    // The changed flag is cleared only after the loop. Two colliders on one object share a
    // transform, and clearing it at the first would hide the change from the second.
    changed_.push_back(entry.transform);
    if (entry.transform->lossyScale() != entry.collider->scale_) {
      rebuild(*entry.collider);
    } else {
      pushTransform(*entry.collider);
    }
  }
  for (Transform* transform : changed_) {
    transform->clearChanged();
  }
  changed_.clear();
  syncedChangeCount_ = Transform::mirroredChangeCount();
}

void PhysicsWorld::pushTransform(Collider& collider) {
  if (!collider.inBullet_) {
    return;
  }
  const Transform& transform = collider.transform();
  const Vector3 position = transform.position();
  const Quaternion rotation = transform.rotation();
  btRigidBody& object = *collider.object_;
  Rigidbody* body = collider.body_;
  const bool dynamic = body != nullptr && body->slot_ >= 0;
  // The pose writeBack() stored in the transform comes back here as a change. Pushing it again
  // would wake the body each step, so it could not fall asleep; only a pose set by someone else
  // goes on.
  if (dynamic && body->written_ && position == body->writtenPosition_ &&
      rotation == body->writtenRotation_) {
    return;
  }
  const btTransform pose(
      toBt(rotation),
      toBt(position + rotation * Vector3::Scale(collider.center_, collider.scale_)));
  object.setWorldTransform(pose);
  // A kinematic body keeps its previous pose, from which Bullet works out how fast it moves.
  if (body == nullptr || dynamic) {
    object.setInterpolationWorldTransform(pose);
  }
  // A body moved from outside may have lost its support, so it has to wake and be simulated again.
  if (dynamic) {
    object.activate(true);
  }
  // Bounds are not refreshed for sleeping objects during a step, and queries rely on them between
  // steps, so they are updated with the move.
  impl_->world.updateSingleAabb(&object);
}

void PhysicsWorld::settleKinematicPoses() {
  // Bullet takes a kinematic body's speed from its pose at the last full step; after steps without
  // one, that pose is old and would make a sudden speed.
  btCollisionObjectArray& objects = impl_->world.getCollisionObjectArray();
  // Take a platform that moved 1 unit over many steps without bodies: the next full step of 0.02
  // seconds would read that as 50 units per second and fling whatever rests on it.
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* object = objects[i];
    if (object->isKinematicObject()) {
      object->setInterpolationWorldTransform(object->getWorldTransform());
    }
  }
  kinematicPosesStale_ = false;
}

void PhysicsWorld::writeBack() {
  for (Rigidbody* body : bodies_) {
    Collider& collider = *body->collider_;
    const btRigidBody& object = *collider.object_;
    // A sleeping body has not moved, so its transform is left alone and no change is raised.
    if (!object.isActive()) {
      continue;
    }
    const btTransform& pose = object.getWorldTransform();
    const Quaternion rotation = fromBt(pose.getRotation());
    Transform& transform = collider.transform();
    transform.setPositionAndRotation(
        fromBt(pose.getOrigin()) - rotation * Vector3::Scale(collider.center_, collider.scale_),
        rotation);
    // Read back from the transform rather than taken from Bullet's pose, since going through a
    // parent can round the values and pushTransform() compares them for equality.
    body->writtenPosition_ = transform.position();
    body->writtenRotation_ = transform.rotation();
    body->written_ = true;
  }
}

void PhysicsWorld::collectTriggers() {
  TriggerTracker& tracker = impl_->triggers;
  tracker.beginStep();
  btCollisionDispatcher& dispatcher = impl_->dispatcher;
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const Collider* a = colliderOf(manifold->getBody0());
    const Collider* b = colliderOf(manifold->getBody1());
    // Only a trigger paired with a solid is reported; two solids are an ordinary contact.
    if (a->isTrigger() == b->isTrigger()) {
      continue;
    }
    bool touching = false;
    // A manifold can exist with no contacts, or with points that are still apart, so at least one
    // point must touch or overlap.
    for (int p = 0; p < manifold->getNumContacts() && !touching; ++p) {
      touching = manifold->getContactPoint(p).getDistance() <= 0;
    }
    if (touching) {
      // The trigger goes first and the collider inside it second, whichever way round Bullet
      // stored them.
      a->isTrigger() ? tracker.add(*a, *b) : tracker.add(*b, *a);
    }
  }
}

// --- Collision switching ------------------------------------------------------------------

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  // Returning when the state is already as asked keeps duplicates out of the two lists.
  if (&a == &b || isCollisionIgnored(a, b) == ignore) {
    return;
  }
  if (ignore) {
    // Both colliders record each other, which lets isCollisionIgnored() search either list.
    a.ignored_.push_back(&b);
    b.ignored_.push_back(&a);
  } else {
    std::erase(a.ignored_, &b);
    std::erase(b.ignored_, &a);
  }
  // With one of them outside Bullet there is no pair to correct; PairFilter reads the lists once
  // both are in.
  if (!a.inBullet_ || !b.inBullet_) {
    return;
  }
  btBroadphaseProxy* first = a.object_->getBroadphaseHandle();
  btBroadphaseProxy* second = b.object_->getBroadphaseHandle();
  btOverlappingPairCache* pairs = impl_->world.getPairCache();
  // The pair filter is asked when a pair is added, not for pairs already there, so an existing
  // pair has to be removed by hand. Adding one runs the filter again, which is why the lists are
  // changed first and why groups and hierarchy still apply.
  if (ignore) {
    pairs->removeOverlappingPair(first, second, &impl_->dispatcher);
  } else if (TestAabbAgainstAabb2(first->m_aabbMin, first->m_aabbMax, second->m_aabbMin,
                                  second->m_aabbMax)) {
    // The broadphase finds new pairs only for things that move; a resting pair comes back here.
    pairs->addOverlappingPair(first, second);
  }
}

bool PhysicsWorld::isCollisionIgnored(const Collider& a, const Collider& b) const {
  // Searches the shorter list: if one collider ignores 200 others and the second ignores only one,
  // a single entry is compared.
  const bool fromA = a.ignored_.size() <= b.ignored_.size();
  const std::vector<Collider*>& list = fromA ? a.ignored_ : b.ignored_;
  const Collider* other = fromA ? &b : &a;
  return std::find(list.begin(), list.end(), other) != list.end();
}

// --- Queries ------------------------------------------------------------------------------

std::size_t PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                     LayerMask mask, std::vector<RaycastHit>& hits,
                                     TriggerQuery triggers) {
  // Cleared before the ray is checked, so a refused ray leaves no hits from an earlier call.
  hits.clear();
  Ray ray;
  if (!makeRay(origin, direction, maxDistance, ray)) {
    return 0;
  }
  // Brings in transforms changed since the last step, so the ray meets colliders where they are
  // now.
  syncTransforms();
  const Filter filter{mask, hitsTriggers(triggers)};
  AllHitsCallback callback(ray, filter, hits);
  impl_->world.rayTest(ray.from, ray.to, callback);
  return hits.size();
}

std::span<const RaycastHit> PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction,
                                                     float maxDistance, LayerMask mask,
                                                     TriggerQuery triggers) {
  // The span points into the shared buffer, so its contents last only until the next call of this
  // overload. Callers that need them longer use the overload that fills their own vector.
  raycastAll(origin, direction, maxDistance, mask, hits_, triggers);
  return hits_;
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance, LayerMask mask,
                                                TriggerQuery triggers) {
  Ray ray;
  if (!makeRay(origin, direction, maxDistance, ray)) {
    return std::nullopt;
  }
  syncTransforms();
  const Filter filter{mask, hitsTriggers(triggers)};
  ClosestHitCallback callback(ray, filter);
  impl_->world.rayTest(ray.from, ray.to, callback);
  if (callback.object == nullptr) {
    return std::nullopt;
  }
  return makeHit(ray, callback.fraction, callback.normal, callback.object);
}

std::optional<RaycastHit> PhysicsWorld::linecast(Vector3 start, Vector3 end, LayerMask mask,
                                                 TriggerQuery triggers) {
  // Equal end points give a zero direction, which makeRay() refuses, so the result is empty. A
  // line longer than kMaxRayLength is cut there.
  return raycast(start, end - start, Vector3::Distance(start, end), mask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vector3 origin, float radius, Vector3 direction,
                                                   float maxDistance, LayerMask mask,
                                                   TriggerQuery triggers) {
  Ray ray;
  if (!(radius > 0.0f) || !makeRay(origin, direction, maxDistance, ray)) {
    return std::nullopt;
  }
  syncTransforms();
  const Filter filter{mask, hitsTriggers(triggers)};
  SweepCallback callback(filter, nullptr);
  const btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), ray.from);
  const btTransform to(btQuaternion::getIdentity(), ray.to);
  impl_->world.convexSweepTest(&sphere, from, to, callback);
  if (!callback.hasHit()) {
    return std::nullopt;
  }
  RaycastHit hit = makeHit(ray, callback.m_closestHitFraction, callback.normal, callback.object);
  // makeHit() gives the position of the sphere's center, which is replaced by the point of
  // contact. A sphere of radius 0.5 going straight at a wall 10 units away reports distance 9.5
  // and a point at 10.
  hit.point = fromBt(callback.point);
  return hit;
}

std::size_t PhysicsWorld::overlapSphere(Vector3 center, float radius, LayerMask mask,
                                        std::vector<Collider*>& colliders, TriggerQuery triggers) {
  colliders.clear();
  if (!finite(center) || !(radius > 0.0f)) {
    return 0;
  }
  syncTransforms();
  btSphereShape sphere(radius);
  // The probe lives only for this call and is not added to the world, so other queries and steps
  // do not meet it.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  const Filter filter{mask, hitsTriggers(triggers)};
  OverlapCallback callback(filter, probe, colliders);
  impl_->world.contactTest(&probe, callback);
  return colliders.size();
}

// --- Character movement -------------------------------------------------------------------

bool PhysicsWorld::sweep(const Collider& self, Vector3 from, Vector3 delta, RaycastHit& hit) const {
  // Moves the collider's shape from `from` along `delta`. `from` is where the shape's center
  // starts, not the transform's position, and the rotation is the one Bullet holds. `hit` is
  // written only when true is returned.
  const float length = delta.magnitude();
  if (!(length > 0.0f) || !self.inBullet_) {
    return false;
  }
  Filter filter;
  filter.self = &self;
  filter.world = this;
  const btVector3 direction = toBt(delta / length);
  SweepCallback callback(filter, &direction);
  const btQuaternion rotation = self.object_->getWorldTransform().getRotation();
  const btTransform start(rotation, toBt(from));
  const btTransform end(rotation, toBt(from + delta));
  // The cast requires a convex shape, so a mesh collider must not be swept with this.
  impl_->world.convexSweepTest(static_cast<const btConvexShape*>(self.shape_.get()), start, end,
                               callback);
  if (!callback.hasHit()) {
    return false;
  }
  Collider* collider = colliderOf(callback.object);
  // The fraction is turned back into units of travel: 0.5 of a move 3 long is 1.5.
  hit.distance = callback.m_closestHitFraction * length;
  hit.point = fromBt(callback.point);
  hit.normal = fromBt(callback.normal).normalized();
  hit.collider = collider;
  hit.transform = &collider->transform();
  return true;
}

// Gives the single move that ends the deepest overlap, which may lead into another solid, so one
// call need not leave the capsule free everywhere. The push stays zero when no overlap exceeds
// `tolerance`.
Vector3 PhysicsWorld::penetration(const Collider& self, float tolerance, float margin) const {
  if (!self.inBullet_) {
    return {};
  }
  Filter filter;
  filter.self = &self;
  filter.world = this;
  PenetrationCallback callback(filter, *self.object_, tolerance, margin);
  impl_->world.contactTest(self.object_.get(), callback);
  return fromBt(callback.push);
}

// Like sweep(), but with a thin ray instead of the shape, so it finds what lies exactly on the
// line. It uses the same filter, and a zero `delta` gives false through makeRay().
bool PhysicsWorld::probe(const Collider& self, Vector3 from, Vector3 delta, RaycastHit& hit) const {
  Ray ray;
  if (!makeRay(from, delta, delta.magnitude(), ray)) {
    return false;
  }
  Filter filter;
  filter.self = &self;
  filter.world = this;
  ClosestHitCallback callback(ray, filter);
  impl_->world.rayTest(ray.from, ray.to, callback);
  if (callback.object == nullptr) {
    return false;
  }
  hit = makeHit(ray, callback.fraction, callback.normal, callback.object);
  return true;
}

}  // namespace engine::physics
