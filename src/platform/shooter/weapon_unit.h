#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"
#include "platform/physics/raycast_hit.h"
#include "platform/shooter/damage.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

namespace engine::shooter {

class WeaponRack;

// One of the player's weapons: ammunition, clip, reload, firing cadence, spread and the shot
// itself. Shots are rays cast from the aim origin (the rack's, else the main camera) along the
// aim with a random spread; the first solid collider met that is not the shooter's own takes
// the damage, scaled by the body part it hit, and a rigid body is pushed by the force. Hits
// before the muzzle's point on the ray are skipped, so a third-person camera behind the player
// shoots past whatever is between it and the player.
//
// The unit fires on its own while its trigger is held; the rack that holds it (a WeaponRack on
// the same object or a parent) sets the trigger, gives the aim origin, the shooter's object, the
// aiming flag, the sound source and the camera kick. A unit in the rack's grenade slot is thrown
// by the rack (launchGrenade) instead of fired.
class WeaponUnit : public Component {
 public:
  ENGINE_CLASS(WeaponUnit);
  // Tags of the hit collider's object that name a body part (anything else is the torso).
  static constexpr const char* kHeadTag = "Head";
  static constexpr const char* kLimbTag = "Limb";

  // The catalogue's six values (copied onto the unit when a mission starts).
  float range = 100;
  // Reserve ammunition outside the clip, and its ceiling.
  std::int32_t ammo = 90;
  std::int32_t maxAmmo = 180;
  std::int32_t damage = 20;
  // Seconds between two shots.
  float shotInterval = 0.1f;
  // Push given to a struck rigid body, along the shot.
  std::int32_t force = 50;
  std::int32_t clipSize = 30;
  std::int32_t roundsInClip = 30;

  // False for a weapon without reloads: each shot takes a round straight from `ammo`.
  bool usesMagazine = true;
  float reloadTime = 1.8f;
  // Reload by itself when the clip runs dry and the reserve has rounds.
  bool autoReload = true;
  // The player has this weapon.
  bool carried = false;
  // Shots that soldiers do not hear.
  bool silent = false;
  // Fires for as long as the trigger is held; otherwise once per press.
  bool automatic = true;
  // Rays per shot (a shotgun's pellets share one cartridge).
  std::int32_t pellets = 1;

  // Spread cone half-angles in degrees: from the hip, aimed, added per shot up to the most,
  // and recovered per second.
  float hipSpread = 1.5f;
  float aimSpread = 0.3f;
  float spreadPerShot = 0.3f;
  float maxSpread = 4;
  float spreadRecovery = 6;
  // Degrees of upward look kick per shot, taken by the look control (WeaponRack::takeRecoil).
  float recoil = 0.8f;
  // Camera angle kick per shot (x pitch, y yaw with a random side, z roll), in degrees.
  Vector3 kickAngles{-0.6f, 0.25f, 0};

  float headMultiplier = 2.5f;
  float limbMultiplier = 0.7f;
  // Layers a shot can hit (all but 2, the layer that rays ignore).
  std::uint32_t hitMask = ~(1u << 2);

  // Seconds after the weapon is drawn before it fires.
  float readyTime = 0.45f;
  // A scoped weapon: aiming it in third person goes to the first-person view.
  bool firstPersonZoomInThirdPerson = false;

  // Melee with the weapon: the hit lands `meleeSwingDelay` after the press; another swing waits
  // `meleeInterval`.
  float meleeSwingDelay = 0.2f;
  float meleeInterval = 0.7f;
  float meleeDamage = 45;
  float meleeRange = 1.8f;
  float meleeForce = 120;

  // Where shots and throws leave the weapon; the unit's own object when empty.
  Handle<GameObject> muzzle;
  // Shown for `flashTime` after each shot.
  Handle<GameObject> muzzleFlash;
  float flashTime = 0.05f;
  // A thin streak drawn from the muzzle to where each shot ends, for tracerTime; and marks left
  // where shots strike, taken in turn. Both stand in the world: they leave the weapon when it
  // wakes. They may be shared by several weapons.
  Handle<GameObject> tracer;
  float tracerTime = 0.05f;
  std::vector<Handle<GameObject>> impactMarks;
  // Switched on at a head shot; the first one that is off, else the next in turn restarted.
  std::vector<Handle<GameObject>> headShotIcons;

  std::shared_ptr<const AudioClip> fireSound;
  std::shared_ptr<const AudioClip> reloadSound;
  std::shared_ptr<const AudioClip> emptySound;
  // Scales the sounds, on top of the game's effects volume.
  float volume = 1;

  // Thrown weapons: launch speed along the aim (with a lob of a quarter of it upward), the
  // wind-up before the release and the recovery after it, the fuse, the blast radius (the blast
  // deals `damage` and pushes with `force`), a prefab for the thrown object (a plain sphere when
  // empty) and the blast's sound.
  float throwSpeed = 14;
  float throwDelay = 0.35f;
  float throwRecover = 0.4f;
  float fuseTime = 2.5f;
  float blastRadius = 6;
  std::string projectilePrefab;
  std::shared_ptr<const AudioClip> explosionSound;

  // Holds or releases the trigger; a press starts firing, a release stamps the release timer.
  void setTriggerHeld(bool held);
  bool triggerHeld() const { return triggerHeld_; }
  // Starts a reload when the clip is not full and the reserve has rounds; false otherwise.
  bool reload();
  // Stops a reload in progress; nothing moves from the reserve.
  void cancelReload();
  bool reloading() const { return reloading_; }
  // Starts a melee swing; false while one is under way or the weapon is busy.
  bool melee();
  // Seconds until the blow of the swing under way lands; exactly 0 when no swing is under way.
  float meleeSwingLeft() const;

  // Time of the latest shot (soldiers hear a shot for a while after it).
  float fireStartTime() const { return fireStartTime_; }
  // Time of the last trigger release.
  float releaseTimer() const { return releaseTimer_; }
  // Time of the last melee press.
  float lastMeleeTime() const { return lastMeleeTime_; }
  // When the weapon was last drawn (its object became active).
  float drawnTime() const { return drawnTime_; }
  // Drawn for at least `readyTime`.
  bool ready() const;
  // The spread a shot would have now, in degrees.
  float currentSpread() const;

  // Throws this unit's projectile from `origin` with `velocity`: an object with an
  // ExplosiveProp whose fuse, radius, damage and force are this unit's. The thrower's colliders
  // do not collide with it. Null when there is no scene to put it in.
  GameObject* launchGrenade(Vector3 origin, Vector3 velocity, GameObject* thrower);

  // The body part a hit on this object counts as, by its tag.
  static BodyPart bodyPartOf(const GameObject& hitObject);
  float multiplierFor(BodyPart part) const;

  // The rack holding this unit, or null.
  WeaponRack* rack() const;
  // Plays a clip once through the rack's source (or the unit's own) at the effects volume.
  void playOneShot(const std::shared_ptr<const AudioClip>& clip);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void tryFire(float now);
  void fire(float now);
  void castShot(float spreadDegrees, float maxDistance, float amount, float push, DamageKind kind);
  void hitTarget(const physics::RaycastHit& hit, Vector3 direction, float amount, float push,
                 DamageKind kind);
  void showHeadShotIcon();
  void finishReload();
  void setFlash(bool on);
  void showTracer(Vector3 from, Vector3 to, float now);
  void markImpact(const physics::RaycastHit& hit);
  // The transform shots are aimed with.
  Transform& aimTransform() const;
  Vector3 muzzlePosition() const;
  // The root object of whoever fires this unit.
  GameObject& shooter() const;
  bool isShootersOwn(const Transform& hit) const;
  GameObject* makeDefaultGrenade();

  Handle<WeaponRack> rack_;
  Handle<AudioSource> audio_;
  bool triggerHeld_ = false;
  bool shotThisPress_ = false;
  bool emptyClicked_ = false;
  bool reloading_ = false;
  bool meleePending_ = false;
  bool flashOn_ = false;
  bool tracerOn_ = false;
  float tracerOffAt_ = 0;
  std::size_t nextMark_ = 0;
  float reloadDoneAt_ = 0;
  float meleeHitAt_ = 0;
  float flashOffAt_ = 0;
  float nextShotTime_ = 0;
  float fireStartTime_ = -100;
  float releaseTimer_ = -100;
  float lastMeleeTime_ = -100;
  float drawnTime_ = -100;
  float bloom_ = 0;
  std::size_t nextIcon_ = 0;
  std::vector<physics::RaycastHit> hits_;
};

}  // namespace engine::shooter
