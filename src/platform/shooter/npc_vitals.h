#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/ui_event.h"
#include "platform/shooter/damage.h"

namespace engine {
class Text;
}

namespace engine::shooter {

class SoldierState;

// A soldier's hit points and death. Sits on the soldier's object beside its SoldierState (the
// brain's record), which it updates when hit:
// - while alive, a hit that is not from an explosion, from a known attacker, on a soldier that is
//   neither already `damaged` nor a hunter and whose hit points before the hit are below 0.65 of
//   its initial ones, retargets it: to the player (the attacker is the soldier's playerObj or of
//   its hierarchy; not with ignoreFriendlyFire; also sets playerAttacked), or to another soldier
//   of a different faction; `damaged` is then set;
// - every hit while alive sets attackedTime to now;
// - a melee hit from the player while the soldier has the player behind it kills outright.
// The first hit that brings the hit points to 0 or below kills it, once: it leaves the roster
// (and its spawner when it was spawned), its agent and all of its routines stop, its brain is
// disabled (so soldiers aiming at it let go) and its colliders are switched off; it topples over
// and the body is removed after bodyRemoveDelay. Then onDeath fires, and then the game's
// ShooterHooks::enemyDied, once per death of any soldier: the game's kill tally and phase rule
// run there on the settings below (isEnemy included); the framework itself counts nothing.
class NpcVitals final : public Component, public Damageable {
 public:
  ENGINE_CLASS(NpcVitals);
  float hitPoints = 100;

  // Settings of the game's death rule, read and written by the enemyDied hook:
  // counted at all (an enemy, not an ally or a bystander);
  bool isEnemy = false;
  // a faction-war agent: its death is not counted;
  bool factionWarAgent = false;
  // a faction war is on: clearing the phase switches factionSpawnObject off;
  bool factionWar = false;
  // the phase is cleared when the phase's kill count reaches this;
  std::int32_t deathRange = 0;
  // where the kill tally is shown;
  Handle<Text> killTallyText1;
  Handle<Text> killTallyText2;
  // switched on when the phase is cleared;
  Handle<GameObject> phaseClearedObject;
  Handle<GameObject> factionSpawnObject;

  // The death fall: seconds the body takes to topple, and seconds from death until the body is
  // removed (negative keeps it). The part that topples is fallingModel, or the soldier itself.
  float fallTime = 0.7f;
  float bodyRemoveDelay = 10;
  Handle<GameObject> fallingModel;

  // The framework's death event, fired before the game's hook.
  UiEvent<> onDeath;

  void ApplyDamage(const DamageInfo& damage) override;
  bool isDead() const override { return dead_; }
  // The hit points the soldier started with (as set when it started or was first hit).
  float initialHitPoints() const { return hasInitial_ ? initialHitPoints_ : hitPoints; }

  void Start() override;

 private:
  void retarget(SoldierState& soldier, const DamageInfo& damage) const;
  void die(Vector3 hitDirection);
  Routine fall(Vector3 direction);
  void rememberInitial();

  float initialHitPoints_ = 0;
  bool hasInitial_ = false;
  bool dead_ = false;
};

}  // namespace engine::shooter
