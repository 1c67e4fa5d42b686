#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"

namespace engine {
class AudioSource;
class MeshRenderer;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace engine::shooter {

class WeaponUnit;

// The player's weapons: the seven guns by gun number and a grenade thrown off-hand, the one in
// the hands, switching between them, and the camera kick of the shots.
//
// Only the current gun's object is active; the others (and the grenade's) are switched off, so
// that whatever follows the active gun objects (the HUD icon) sees the one in the hands. A gun
// that is not carried cannot be selected; when the current one stops being carried, the rack
// takes the highest-numbered gun that is.
//
// An off-hand throw winds up for the grenade unit's throwDelay, releases the grenade, and
// recovers for its throwRecover; the gun is lowered throughout. The grenade count (the game's,
// through ShooterHooks, else the grenade unit's own ammo) drops by one only when the grenade
// leaves the hand: a throw cut short (cancelGrenadeThrow, the rack switched off) costs nothing.
class WeaponRack : public Component {
 public:
  ENGINE_CLASS(WeaponRack);
  static constexpr int kGunCount = 7;

  // Index = gun number.
  std::vector<Handle<WeaponUnit>> weapons;
  Handle<WeaponUnit> grenade;
  // Shows the grenades left.
  Handle<Text> grenadeCountText;
  // The player's object: what the weapons never hit and who is blamed for their damage. The
  // rack's root object when empty.
  Handle<GameObject> owner;
  // Shots are aimed along this object's forward axis from its position; the main camera when
  // empty.
  Handle<GameObject> aimOrigin;
  // Gun number drawn at the start; -1 (or a gun not carried) takes the highest-numbered carried
  // gun.
  std::int32_t startWeapon = -1;
  // Degrees per second at which the camera angle kick eases back to rest.
  float kickReturnSpeed = 20;

  // Camera angle kick in degrees (x pitch, y yaw, z roll) that the camera adds in first person:
  // shots add to it, it eases back to zero, and a switch, a reload or a throw clears it.
  Vector3 angleKick{};

  WeaponUnit* currentWeapon() const;
  // Gun number in the hands, -1 for none.
  std::int32_t currentWeaponNumber() const { return current_; }
  // Time of the last weapon switch (or of the first draw).
  float lastSwitchTime() const { return lastSwitchTime_; }
  bool offHandThrowing() const { return throwing_; }

  // Draws a carried gun; nothing happens for one not carried, the one in the hands, or during
  // a throw.
  void selectWeapon(std::int32_t gunNumber);
  // The next or previous carried gun by number, wrapping around.
  void nextWeapon();
  void previousWeapon();

  // The trigger of the gun in the hands.
  void setFireHeld(bool held);
  bool fireHeld() const { return fireHeld_; }
  // Set by the avatar while the player aims: aimed shots spread less.
  void setAiming(bool aiming) { aiming_ = aiming; }
  bool aiming() const { return aiming_; }
  void reload();
  void melee();

  // Starts an off-hand throw; nothing happens without a grenade unit, without grenades, or
  // during one.
  void throwGrenade();
  // Ends a throw at once; one cut short before the release throws nothing and costs nothing.
  void cancelGrenadeThrow();
  // Grenades left: the game's count when it gives one, else the grenade unit's ammo.
  std::int32_t grenadesLeft() const;
  // Shows the count again (after the game changed it, e.g. in a shop).
  void refreshGrenadeCount();

  void clearAngleKick() { angleKick = Vector3::zero(); }
  void addKick(Vector3 degrees);
  // Upward look recoil gathered from the shots since the last call, in degrees.
  void addRecoil(float degrees) { recoil_ += degrees; }
  float takeRecoil();

  // The object the rack's weapons belong to (root of `owner`, or of the rack).
  GameObject& shooter() const;
  // The aim transform: `aimOrigin`, else the main camera; null when there is neither.
  Transform* aimTransform() const;
  // Where the weapons' sounds play (a source on the rack's object, added when it wakes).
  AudioSource* audio() const;

  // The weapons' models (every renderer below the rack) are drawn in first person only: the
  // third-person view shows the player's visible model with its own gun.
  bool modelsShown() const { return modelsShown_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void drawFirst();
  void switchTo(std::int32_t gunNumber);
  // The highest-numbered carried gun, or -1.
  std::int32_t bestCarried() const;
  WeaponUnit* unitAt(std::int32_t gunNumber) const;
  bool carriedAt(std::int32_t gunNumber) const;
  void cycle(int step);
  void syncTrigger();
  void releaseGrenade();
  void showGrenadeCount(std::int32_t count);
  // Switches a weapon's object, unless it is the rack's own object or holds it.
  void setUnitShown(WeaponUnit& unit, bool shown);

  Handle<AudioSource> audio_;
  std::vector<Handle<MeshRenderer>> models_;
  bool modelsShown_ = true;
  std::int32_t current_ = -1;
  float lastSwitchTime_ = -100;
  bool drawn_ = false;
  bool fireHeld_ = false;
  bool aiming_ = false;
  bool throwing_ = false;
  bool released_ = false;
  float releaseAt_ = 0;
  float throwEndAt_ = 0;
  float recoil_ = 0;
};

}  // namespace engine::shooter
