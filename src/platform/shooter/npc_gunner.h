#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"
#include "platform/engine/routine.h"

namespace engine {
class AudioSource;
}

namespace engine::shooter {

class Damageable;

// A soldier's weapon. fire() shoots a burst at the soldier's current target (the SoldierState's
// `target`, aimed at targetEyeHeight above it). Each round hits with a chance that falls with
// the distance: hitChanceNear up to nearRange, then linearly down to hitChanceFar at farRange and
// beyond. A round that hits strikes the first thing on the line of fire (the target, or whatever
// stands in the way: a wall stops it, a barrel or another soldier takes the damage); a round
// that misses flies wide. Every round flashes the muzzle and plays the firing sound at the
// game's effects volume. A burst ends as soon as its target is dead or gone.
class NpcGunner final : public Component {
 public:
  ENGINE_CLASS(NpcGunner);
  float damage = 6;
  // Push given to what a round hits.
  float force = 2;
  std::int32_t roundsPerBurst = 3;
  // Seconds between the rounds of a burst.
  float roundInterval = 0.12f;
  float hitChanceNear = 0.8f;
  float nearRange = 5;
  float hitChanceFar = 0.1f;
  float farRange = 40;
  // Layers a round can strike, one bit per layer.
  std::uint32_t shotMask = 0xFFFFFFFFu;
  // Where rounds leave from; empty means the soldier's eyes.
  Handle<GameObject> muzzle;
  // Shown for flashTime at every round.
  Handle<GameObject> muzzleFlash;
  float flashTime = 0.05f;
  // Played at every round as a one-shot: fireClip, else a built-in rifle crack. Without a source
  // the gunner adds a positional one to its object.
  Handle<AudioSource> fireSound;
  std::shared_ptr<const AudioClip> fireClip;
  float fireVolume = 1;

  // A burst at the current target; one already under way is cut short. Nothing happens while the
  // gunner is disabled or its object inactive.
  void fire();
  // Ends a burst under way and hides the flash.
  void ceaseFire();
  bool firing() const { return isRunning(burst_); }
  // The chance that a round hits at `distance`, 0 to 1.
  float hitChance(float distance) const;

  void Awake() override;

 private:
  Routine burst();
  // Waits `seconds` a frame at a time, ending early once the target is down.
  Routine waitOnTarget(float seconds);
  // Finds what takes the damage of the current target, for targetDown().
  void aimAtTarget();
  bool targetDown() const;
  void fireRound();
  void showFlash(bool shown);

  RoutineHandle burst_;
  // The current target's damage taker, and the component that carries it (which tells whether it
  // still exists); empty when the target has none.
  Handle<Component> victimBody_;
  const Damageable* victim_ = nullptr;
};

}  // namespace engine::shooter
