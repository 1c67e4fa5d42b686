#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/aim_control.h"
#include "app/autoplay/bot_controls.h"
#include "app/autoplay/cover_finder.h"
#include "app/autoplay/hearing.h"
#include "app/autoplay/level_report.h"
#include "app/autoplay/marker_spotter.h"
#include "app/autoplay/navigator.h"
#include "app/autoplay/perception.h"
#include "app/autoplay/screen_reader.h"
#include "app/autoplay/squad_caller.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::shooter {
class PlayerAvatar;
}

namespace game {
class UI_Assistant;
}

namespace app::autoplay {

// Plays the mission on screen: skips the cutscenes, taps the dialogue through, fights through
// the phases with what the camera and the HUD show, restarts from the death screen, and reads
// the result screen at the end.
class LevelPlayer {
 public:
  // Rearming: dead without health kits, the player goes back through the armory; the run
  // brings him to the level again and calls resume().
  enum class State { Playing, Won, Rearming };

  LevelPlayer(engine::Engine& engine, ScreenReader& screen, BotControls& controls,
              std::uint32_t seed);

  // A new level (not a restart): clears the record.
  void begin(const LevelId& level);
  State tick();
  // The level is on screen again after rearming.
  void resume() { state_ = State::Playing; }
  // Where the player stands and what he was about, for a stuck level.
  engine::Vector3 position() const { return position_; }
  const char* activity() const { return activity_; }
  LevelRecord& record() { return record_; }

  static constexpr const char* kRestart =
      "/Mission/Screens/DeathScreen/Failed/Window/Buttons/Restart";

 private:
  bool screens(float now);
  // Heads after an enemy seen (or located) at `place`.
  void startChase(engine::Vector3 place, float now);
  // Reads the objective line for a place to hold.
  void readObjective();
  // Watches a fight from cover for a stand-off, which calls for a push.
  void noteStandOff(const engine::shooter::PlayerAvatar& avatar, float now);
  // Where the nearest soldier in view stands, else where one was last seen.
  engine::Vector3 nearestThreat() const;
  // A new life in the level, after a restart or rearming.
  void restart(float now);
  bool interfaceHidden() const;
  void fight(float now);
  void fightTarget(const SeenEnemy& enemy, engine::GameObject& player,
                   const engine::Transform& camera, float now);
  void shoot(const SeenEnemy& enemy, const engine::Transform& camera, float now);
  // Heads for cover from the soldiers in view and fights from there; false when none is near.
  bool fightFromCover(engine::GameObject& player, const engine::Transform& camera, float now);
  // The cover reached does not hide the player from the shots: forgets it, and says so.
  bool coverFailed(float now);
  void refreshCover(const engine::Vector3& at, engine::GameObject& root, float now);
  void takeCover(const SeenEnemy& enemy, engine::GameObject& player,
                 const engine::Transform& camera, float now);
  void answerDamage(const engine::shooter::PlayerAvatar& avatar, engine::GameObject& player,
                    const engine::Transform& camera, float now);
  void roam(engine::GameObject& player, const engine::Transform& camera, float now);
  // Uses the eagle vision when lost and sweeps the view while it runs; true while it does.
  bool searchWithVision(const engine::Transform& camera, float now);
  bool callSquad(engine::GameObject& player, const engine::Transform& camera, float now);
  void walk(engine::Vector3 direction, const engine::GameObject& player,
            const engine::Transform& camera, bool faceIt);
  void useAids(float now);
  void countKills();
  void tapDialogue(float now);
  void readResult();

  engine::Engine& engine_;
  ScreenReader& screen_;
  BotControls& controls_;
  Perception perception_;
  Hearing hearing_;
  MarkerSpotter markers_;
  SquadCaller squad_;
  AimControl aim_;
  Navigator navigator_;
  CoverFinder covers_;
  engine::Random random_;
  LevelRecord record_;
  std::vector<game::UI_Assistant*> boxes_;

  State state_ = State::Playing;
  float nextTapAt_ = 0;
  float deathSeenAt_ = -1;
  bool started_ = false;
  int frame_ = 0;
  int lastTally_ = 0;
  int hitPoints_ = 100;
  int kits_ = 0;
  int rearms_ = 0;
  int clip_ = 0;
  int reserve_ = 0;
  // The fullest clip seen this level: the gun's clip size, as the counter shows it.
  int fullClip_ = 0;
  float lastSeenAt_ = -100;
  engine::Vector3 lastSeen_;
  float kitUsedAt_ = -100;
  // When the player began to be hit with nobody in view; -1 when he is not.
  float hitSince_ = -1;
  // The last time an enemy was seen, heard or felt, and where the last one seen or heard was.
  float contactAt_ = -100;
  engine::Vector3 contactPlace_;
  // When the walked ground was last forgotten for a search round the last contact.
  float walkedForgottenAt_ = -100;
  // Pressing on without getting anywhere since then, from there; stepping aside until then.
  float stuckSince_ = 0;
  engine::Vector3 stuckFrom_;
  float unstickUntil_ = -100;
  engine::Vector3 unstickDirection_;
  float visionAt_ = -100;
  // Standing up to see over cover until then.
  float standUntil_ = -100;
  int standOffKills_ = 0;
  float standOffSince_ = 0;
  // Fighting in the open until then, to end a stand-off.
  float pushUntil_ = -100;
  float fallBackPlanAt_ = 0;
  std::string objective_;
  std::optional<engine::Vector3> holdAt_;
  // The chase's nearest approach so far, and when it last came nearer.
  float chaseClosest_ = 0;
  float chaseProgressAt_ = 0;
  // Where a chase could not get nearer: an enemy located there is not chased again.
  std::optional<engine::Vector3> unreachable_;
  // The sound being walked to, the nearest approach to it, when it last came nearer and when
  // the walk last went on.
  std::optional<engine::Vector3> soundGoal_;
  float soundClosest_ = 0;
  float soundProgressAt_ = 0;
  float soundWalkAt_ = -100;
  // Sounds from around a place the player could not get nearer to go unheeded until then.
  std::optional<engine::Vector3> unheededSound_;
  float unheededUntil_ = -100;
  float grenadeAt_ = -100;
  std::optional<engine::Vector3> cover_;
  // A cover that was shot through, not to be chosen again soon.
  std::optional<engine::Vector3> failedCover_;
  float coverCheckAt_ = 0;
  float burstEndsAt_ = -100;
  float burstPause_ = 0;
  const char* activity_ = "starting";
  engine::Vector3 position_;
};

}  // namespace app::autoplay
