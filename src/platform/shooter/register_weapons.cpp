/*
 * Binds the weapon and explosive components to the names that scene and prefab files use for them.
 * For each class it opens a declaration in the shared registry, then chains pairs of a text name
 * and a member pointer: fields are data a file can fill in, operations are methods that can be
 * called by name. Nothing is created or run here; the declarations only describe the classes.
 */
#include "platform/shooter/register_weapons.h"

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/component_class.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/text.h"
#include "platform/shooter/ammo_pickup.h"
#include "platform/shooter/explosive_prop.h"
#include "platform/shooter/landmine.h"
#include "platform/shooter/weapon_rack.h"
#include "platform/shooter/weapon_unit.h"

namespace engine::shooter {

// The text names are the contract with saved files, while the member pointers are checked by the
// compiler. Renaming a member therefore breaks the build until its pointer is updated, but
// changing a string compiles and leaves existing files with a name that is no longer declared.
void registerWeaponComponents() {
  auto& registry = ComponentRegistry::instance();

  // These names match the ENGINE_DESCRIBE block of WeaponRack in weapon_rack.cpp, so a field or
  // operation added to one list belongs in the other too. The operations carry the rack's own
  // guards: selectWeapon, reload and melee do nothing during a grenade throw, and setFireHeld
  // takes a lasting state, so a caller has to send false as well as true.
  registry.declare<WeaponRack>("WeaponRack")
      .field("weapons", &WeaponRack::weapons)
      .field("grenade", &WeaponRack::grenade)
      .field("grenadeCountText", &WeaponRack::grenadeCountText)
      .field("owner", &WeaponRack::owner)
      .field("aimOrigin", &WeaponRack::aimOrigin)
      .field("startWeapon", &WeaponRack::startWeapon)
      .field("kickReturnSpeed", &WeaponRack::kickReturnSpeed)
      .operation("selectWeapon", &WeaponRack::selectWeapon)
      .operation("nextWeapon", &WeaponRack::nextWeapon)
      .operation("previousWeapon", &WeaponRack::previousWeapon)
      .operation("setFireHeld", &WeaponRack::setFireHeld)
      .operation("setAiming", &WeaponRack::setAiming)
      .operation("reload", &WeaponRack::reload)
      .operation("melee", &WeaponRack::melee)
      .operation("throwGrenade", &WeaponRack::throwGrenade)
      .operation("cancelGrenadeThrow", &WeaponRack::cancelGrenadeThrow)
      .operation("refreshGrenadeCount", &WeaponRack::refreshGrenadeCount)
      .operation("clearAngleKick", &WeaponRack::clearAngleKick);

  // One class describes both the guns in WeaponRack::weapons and the rack's grenade. For the
  // grenade, the rack reads throwDelay and throwRecover when a throw starts, and muzzle,
  // throwSpeed and fireSound when it leaves the hand. Its ammo is the number of grenades left,
  // which the rack rewrites after each throw. For a gun, carried decides whether the rack may
  // select it.
  registry.declare<WeaponUnit>("WeaponUnit")
      .field("range", &WeaponUnit::range)
      .field("ammo", &WeaponUnit::ammo)
      .field("maxAmmo", &WeaponUnit::maxAmmo)
      .field("damage", &WeaponUnit::damage)
      .field("shotInterval", &WeaponUnit::shotInterval)
      .field("force", &WeaponUnit::force)
      .field("clipSize", &WeaponUnit::clipSize)
      .field("roundsInClip", &WeaponUnit::roundsInClip)
      .field("usesMagazine", &WeaponUnit::usesMagazine)
      .field("reloadTime", &WeaponUnit::reloadTime)
      .field("autoReload", &WeaponUnit::autoReload)
      .field("carried", &WeaponUnit::carried)
      .field("silent", &WeaponUnit::silent)
      .field("automatic", &WeaponUnit::automatic)
      .field("pellets", &WeaponUnit::pellets)
      .field("hipSpread", &WeaponUnit::hipSpread)
      .field("aimSpread", &WeaponUnit::aimSpread)
      .field("spreadPerShot", &WeaponUnit::spreadPerShot)
      .field("maxSpread", &WeaponUnit::maxSpread)
      .field("spreadRecovery", &WeaponUnit::spreadRecovery)
      .field("recoil", &WeaponUnit::recoil)
      .field("kickAngles", &WeaponUnit::kickAngles)
      .field("headMultiplier", &WeaponUnit::headMultiplier)
      .field("limbMultiplier", &WeaponUnit::limbMultiplier)
      .field("hitMask", &WeaponUnit::hitMask)
      .field("readyTime", &WeaponUnit::readyTime)
      .field("firstPersonZoomInThirdPerson", &WeaponUnit::firstPersonZoomInThirdPerson)
      .field("meleeSwingDelay", &WeaponUnit::meleeSwingDelay)
      .field("meleeInterval", &WeaponUnit::meleeInterval)
      .field("meleeDamage", &WeaponUnit::meleeDamage)
      .field("meleeRange", &WeaponUnit::meleeRange)
      .field("meleeForce", &WeaponUnit::meleeForce)
      .field("muzzle", &WeaponUnit::muzzle)
      .field("muzzleFlash", &WeaponUnit::muzzleFlash)
      .field("flashTime", &WeaponUnit::flashTime)
      .field("headShotIcons", &WeaponUnit::headShotIcons)
      .field("fireSound", &WeaponUnit::fireSound)
      .field("reloadSound", &WeaponUnit::reloadSound)
      .field("emptySound", &WeaponUnit::emptySound)
      .field("volume", &WeaponUnit::volume)
      .field("throwSpeed", &WeaponUnit::throwSpeed)
      .field("throwDelay", &WeaponUnit::throwDelay)
      .field("throwRecover", &WeaponUnit::throwRecover)
      .field("fuseTime", &WeaponUnit::fuseTime)
      .field("blastRadius", &WeaponUnit::blastRadius)
      .field("projectilePrefab", &WeaponUnit::projectilePrefab)
      .field("explosionSound", &WeaponUnit::explosionSound);

  // Names such as blastRadius, fuseTime and explosionSound also appear on WeaponUnit, but each is
  // bound to a member of its own class, so setting one has no effect on the other.
  registry.declare<ExplosiveProp>("ExplosiveProp")
      .field("hitPoints", &ExplosiveProp::hitPoints)
      .field("blastRadius", &ExplosiveProp::blastRadius)
      .field("blastDamage", &ExplosiveProp::blastDamage)
      .field("blastForce", &ExplosiveProp::blastForce)
      .field("falloff", &ExplosiveProp::falloff)
      .field("blastMask", &ExplosiveProp::blastMask)
      .field("showOnDetonate", &ExplosiveProp::showOnDetonate)
      .field("hideOnDetonate", &ExplosiveProp::hideOnDetonate)
      .field("disableOnDetonate", &ExplosiveProp::disableOnDetonate)
      .field("explosionSound", &ExplosiveProp::explosionSound)
      .field("volume", &ExplosiveProp::volume)
      .field("fuseTime", &ExplosiveProp::fuseTime)
      .field("removeAfter", &ExplosiveProp::removeAfter)
      .operation("applyDamage", &ExplosiveProp::applyDamage)
      .operation("detonate", &ExplosiveProp::detonate);

  registry.declare<Landmine>("Landmine")
      .field("triggerRadius", &Landmine::triggerRadius)
      .field("radius", &Landmine::radius)
      .field("triggerTags", &Landmine::triggerTags)
      .field("explosive", &Landmine::explosive)
      .operation("detonateNow", &Landmine::detonateNow);

  // No operation is declared here, so this declaration offers a file just the two values to fill
  // in.
  registry.declare<AmmoPickup>("AmmoPickup")
      .field("gunNumber", &AmmoPickup::gunNumber)
      .field("rounds", &AmmoPickup::rounds);
}

}  // namespace engine::shooter
