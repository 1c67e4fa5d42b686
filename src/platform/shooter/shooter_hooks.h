#pragma once

#include <functional>

namespace engine {
class GameObject;
}

namespace engine::shooter {

class AvatarModel;
class NpcVitals;

// What the framework needs of the game, installed by the game at start-up so that the framework
// builds and runs without it. An empty hook is skipped; the reads then give 0.
struct ShooterHooks {
  // A shot that emptied one cartridge from a magazine.
  std::function<void()> magazineRoundFired;
  // An enemy died (after the framework's own death event): the game's kill tally and phases.
  std::function<void(NpcVitals&)> enemyDied;
  // Grenades carried, read and written by the weapon rack.
  std::function<int()> grenadeCount;
  std::function<void(int)> setGrenadeCount;
  // Volume of footsteps and other framework sounds, 0 to 1.
  std::function<float()> effectsVolume;
  // Whether a hit on the player vibrates the handset.
  std::function<bool()> vibrationOn;
  // The player's use ray hit this object (the collider's object; the soldier may be a parent).
  // The game commands its friendly soldier there; true when something took the use.
  std::function<bool(GameObject&)> useSoldier;
  // The player's visible model started: the game's camera registers it.
  std::function<void(AvatarModel&)> avatarModelStarted;

  static ShooterHooks& current();
};

}  // namespace engine::shooter
