/*
 * Hands the component classes of this subsystem to the shared ComponentRegistry in one call. Only
 * types are listed here; what a scene file may set or call on a class is described elsewhere, as
 * WeaponRack does in its own ENGINE_DESCRIBE block.
 */
#include "platform/shooter/register_shooter.h"

#include "platform/engine/component_class.h"
#include "platform/shooter/ammo_pickup.h"
#include "platform/shooter/avatar_model.h"
#include "platform/shooter/blast_effect.h"
#include "platform/shooter/camera_anim_rig.h"
#include "platform/shooter/explosive_prop.h"
#include "platform/shooter/input_bindings.h"
#include "platform/shooter/landmine.h"
#include "platform/shooter/look_control.h"
#include "platform/shooter/move_order_trigger.h"
#include "platform/shooter/npc_gunner.h"
#include "platform/shooter/npc_roster.h"
#include "platform/shooter/npc_spawner.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/origin_shifter.h"
#include "platform/shooter/patrol_route.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/player_motor.h"
#include "platform/shooter/sights_control.h"
#include "platform/shooter/soldier_state.h"
#include "platform/shooter/weapon_rack.h"
#include "platform/shooter/weapon_sway.h"
#include "platform/shooter/weapon_unit.h"

namespace engine::shooter {

void registerShooterComponents() {
  // The classes are template arguments, so the list is fixed at compile time: a new component
  // needs both its header above and its type here.
  ComponentRegistry::instance()
      .add<PlayerAvatar, PlayerMotor, InputBindings, LookControl, CameraAnimRig, SightsControl,
           WeaponSway, AvatarModel, OriginShifter, WeaponRack, WeaponUnit, ExplosiveProp, Landmine,
           SoldierState, NpcVitals, NpcGunner, NpcRoster, NpcSpawner, MoveOrderTrigger, PatrolRoute,
           AmmoPickup, BlastEffect>();
}

}  // namespace engine::shooter
