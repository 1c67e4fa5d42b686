#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/math/vector.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/raycast_hit.h"

namespace engine {
class Transform;
}

namespace engine::physics {

class CharacterBody;
class Collider;
class Rigidbody;

// Whether a query hits trigger colliders: as the world's setting says, never, or always.
enum class TriggerQuery : std::uint8_t { WorldSetting, Ignore, Hit };

// The physics world of the running engine, on Bullet. Each fixed step it moves the character
// bodies, steps the rigid bodies, writes their poses back and delivers OnTriggerEnter and
// OnTriggerExit to the components of both objects of each pair that began or stopped
// overlapping.
//
// Transforms moved by game code reach the world before every step and every query, so a query
// sees an object moved earlier in the same frame. The world clears Transform::hasChanged of the
// objects it has caught up with.
//
// Queries follow Bullet's rules: a ray that starts inside a box, sphere or capsule does not hit
// it, a ray meets a mesh's triangles from the front only, and a sphere cast ignores what the
// sphere overlaps where it starts. Queries hit triggers
// unless told otherwise (setQueriesHitTriggers, or the TriggerQuery argument). A query longer
// than kMaxRayLength is cut to that length; a zero direction or a length of zero or less hits
// nothing.
class PhysicsWorld final : public FrameSystem {
 public:
  static constexpr float kMaxRayLength = 10000.0f;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Installs itself on the engine's physics stage; one world at a time. Destroy it before the
  // engine.
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& current();
  static bool exists();

  void runStage(FrameStage stage) override;
  // One fixed step: character bodies, rigid bodies, write-back, trigger callbacks.
  void step(float seconds);
  // Brings the world up to date with transforms moved since the last sync.
  void syncTransforms();

  Vector3 gravity() const;
  void setGravity(Vector3 gravity);
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  // Every hit of the ray, at most one per collider, in the order Bullet reports them: not
  // sorted by distance. Fills `hits` (cleared first) and returns how many there are.
  std::size_t raycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                         std::vector<RaycastHit>& hits,
                         TriggerQuery triggers = TriggerQuery::WorldSetting);
  // The same, in a buffer of the world that the next query overwrites.
  std::span<const RaycastHit> raycastAll(Vector3 origin, Vector3 direction,
                                         float maxDistance = kInfinity,
                                         LayerMask mask = LayerMask::everything(),
                                         TriggerQuery triggers = TriggerQuery::WorldSetting);
  // The nearest hit of the ray.
  std::optional<RaycastHit> raycast(Vector3 origin, Vector3 direction,
                                    float maxDistance = kInfinity,
                                    LayerMask mask = LayerMask::everything(),
                                    TriggerQuery triggers = TriggerQuery::WorldSetting);
  // The first collider a sphere of `radius` meets when swept from `origin` along `direction`.
  std::optional<RaycastHit> sphereCast(Vector3 origin, float radius, Vector3 direction,
                                       float maxDistance = kInfinity,
                                       LayerMask mask = LayerMask::everything(),
                                       TriggerQuery triggers = TriggerQuery::WorldSetting);
  // The nearest hit on the segment from `start` to `end`.
  std::optional<RaycastHit> linecast(Vector3 start, Vector3 end,
                                     LayerMask mask = LayerMask::everything(),
                                     TriggerQuery triggers = TriggerQuery::WorldSetting);
  // The colliders that overlap a sphere (explosions, proximity). Fills `colliders` (cleared
  // first) and returns how many there are.
  std::size_t overlapSphere(Vector3 center, float radius, LayerMask mask,
                            std::vector<Collider*>& colliders,
                            TriggerQuery triggers = TriggerQuery::WorldSetting);

  // The two colliders stop colliding with each other: no contacts, no trigger callbacks, and
  // character bodies pass through. Queries still hit both. Lasts until undone or until one of
  // them is destroyed.
  void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool isCollisionIgnored(const Collider& a, const Collider& b) const;

  // Colliders in the Bullet world now.
  std::size_t colliderCount() const;

 private:
  friend class CharacterBody;
  friend class Collider;
  friend class Rigidbody;
  struct Impl;

  struct Entry {
    Collider* collider;
    Transform* transform;
  };

  // Colliders come in when they go live and leave when they stop being live.
  void registerCollider(Collider& collider);
  void unregisterCollider(Collider& collider);
  // Builds the shape for the current scale and size and puts the collider in Bullet in the role
  // its object gives it (static, trigger, dynamic, kinematic, character); out when it has no
  // volume.
  void rebuild(Collider& collider);
  void insert(Collider& collider);
  void extract(Collider& collider);
  void pushTransform(Collider& collider);
  void writeBack();
  void settleKinematicPoses();
  void collectTriggers();
  void addCharacter(CharacterBody& character);
  void removeCharacter(CharacterBody& character);
  // Character movement: the first surface met by the body's capsule swept along `delta`, or by
  // a ray; both pass through the body's own hierarchy, triggers and the colliders it ignores.
  bool sweep(const Collider& self, Vector3 from, Vector3 delta, RaycastHit& hit) const;
  bool probe(const Collider& self, Vector3 from, Vector3 delta, RaycastHit& hit) const;
  // The move that takes the body's capsule `margin` clear of the solid it is deepest in; zero
  // when no overlap is deeper than `tolerance`.
  Vector3 penetration(const Collider& self, float tolerance, float margin) const;
  bool hitsTriggers(TriggerQuery triggers) const;

  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  std::vector<Entry> entries_;
  std::vector<Transform*> changed_;
  // The mirrored transforms' change count at the last sync; no collider moved while it still
  // matches (every collider's transform is mirrored).
  std::uint64_t syncedChangeCount_ = ~std::uint64_t{0};
  // Steps were taken without Bullet's (no dynamic body): kinematic bodies' last poses are old.
  bool kinematicPosesStale_ = false;
  std::vector<Rigidbody*> bodies_;
  std::vector<CharacterBody*> characters_;
  std::vector<RaycastHit> hits_;
  bool queriesHitTriggers_ = true;
};

// Creates the engine's physics world; keep it for the engine's life.
std::unique_ptr<PhysicsWorld> installPhysics(Engine& engine);

}  // namespace engine::physics
