#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"
#include "platform/shooter/damage.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace engine::shooter {

class InputBindings;
class LookControl;
class PlayerMotor;
class WeaponRack;

// The player: hit points, healing, damage and death, aiming, the crosshair and pause state, the
// weapon object, and the use action. It drives the weapon rack from the controls (trigger, aim,
// reload, melee, grenade, weapon switch) and casts the use ray.
//
// The player's object carries it with PlayerMotor, InputBindings and SightsControl; the view
// (LookControl on the camera pivot) attaches itself when it starts.
class PlayerAvatar : public Component, public Damageable {
 public:
  ENGINE_CLASS(PlayerAvatar);
  float hitPoints = 100;
  float maximumHitPoints = 100;
  // The on-screen crosshair is shown.
  bool crosshairEnabled = true;
  // Set while the pause menu is up; the controls do nothing meanwhile.
  bool paused = false;
  // The time scale in force when the game was paused, restored on resume.
  float savedTimeScale = 1;
  // The object carrying the WeaponRack (the first one on it or below it is used).
  Handle<GameObject> weaponObject;
  // Shown when the player dies.
  Handle<GameObject> deathScreen;
  // Reach of the use ray from the eyes along the view.
  float useDistance = 3;
  // Layers the use ray meets.
  std::uint32_t useLayers = 0xFFFFFFFFu;
  std::shared_ptr<const AudioClip> healSound;
  // One of them plays on each hit, picked at random.
  std::vector<std::shared_ptr<const AudioClip>> hurtSounds;
  std::shared_ptr<const AudioClip> deathSound;

  // The player of the running scene (the last one that woke), or null.
  static PlayerAvatar* active();
  // The avatar on `playerObject`, or the active one when the handle is empty.
  static PlayerAvatar* resolve(const Handle<GameObject>& playerObject);

  // Raises the hit points by `amount`, up to the maximum; nothing happens while they are below 1.
  // `playSound` plays healSound.
  void heal(float amount, bool playSound);
  // A hit that lowers the hit points vibrates the handset once (when the game's setting is on);
  // the first hit that brings them to 0 or below kills the player.
  void ApplyDamage(const DamageInfo& damage) override;
  bool isDead() const override { return dead_; }

  // The player aims (zoomed in): the aim control is held and the player is alive.
  bool zoomed() const { return zoomed_; }
  // The player has been taken out of the root object it was built under.
  bool detachedRoot() const { return detachedRoot_; }
  // Moves the player out of its root object to the top of the scene, keeping its place, and
  // back under the motor's main object.
  void detachFromRoot();
  void returnToRoot();

  // Turns the player to a facing at once: the body to `yaw`, the view (and its pivot) to `yaw`
  // and `pitch` (degrees, positive up), recoil cleared. The view keeps the facing even when it
  // starts later. Stamps placedTime, so the camera jumps with the player instead of easing.
  void face(float yaw, float pitch);
  // When the player was last placed or turned by face(); -100 before that.
  float placedTime() const { return placedTime_; }
  float placedYaw() const { return placedYaw_; }
  float placedPitch() const { return placedPitch_; }
  bool placed() const { return placedTime_ > -100; }

  // Time and direction (from the player towards the source) of the last hit; for hit markers.
  float lastDamageTime() const { return lastDamageTime_; }
  Vector3 lastDamageDirection() const { return lastDamageDirection_; }

  // Casts the use ray and hands the first object it meets to the game (ShooterHooks::useSoldier);
  // true when the game took it. Runs by itself when the use control is pressed.
  bool useRay();

  WeaponRack* weaponRack() const;
  LookControl* look() const;
  PlayerMotor* motor() const;
  InputBindings* input() const;
  // Called by the LookControl of the camera pivot when it starts.
  void attachLook(LookControl& look);
  // Where the use ray starts: the eyes (the motor's eye height above the body's centre).
  Vector3 eyePosition() const;
  // The view's forward direction (the pivot's, or the player's without a view).
  Vector3 viewForward() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void die();
  void driveWeapons();
  void playSound(const std::shared_ptr<const AudioClip>& clip);

  Handle<WeaponRack> rack_;
  Handle<LookControl> look_;
  Handle<PlayerMotor> motor_;
  Handle<InputBindings> input_;
  Handle<AudioSource> audio_;
  bool zoomed_ = false;
  bool dead_ = false;
  bool detachedRoot_ = false;
  float lastDamageTime_ = -100;
  Vector3 lastDamageDirection_{};
  float placedTime_ = -100;
  float placedYaw_ = 0;
  float placedPitch_ = 0;

  static inline Handle<PlayerAvatar> active_;
};

}  // namespace engine::shooter
