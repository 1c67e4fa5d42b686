#include "app/autoplay/level_player.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "campaign/ui_assistant.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/camera.h"
#include "platform/engine/transform.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/weapon_rack.h"
#include "platform/shooter/weapon_unit.h"

namespace app::autoplay {
namespace {

using Button = BotControls::Button;

constexpr const char* kSkip = "/Mission/Screens/Cutscene/Skip";
constexpr const char* kCompletion = "/Mission/Screens/CompletionDialogue/Window/Continue";
constexpr const char* kResult = "/Mission/Screens/Result";
constexpr const char* kResultContinue = "/Mission/Screens/Result/Window/Buttons/Continue";
constexpr const char* kUiMain = "/Mission/UiMain";
constexpr const char* kTally = "/Mission/UiMain/HUD/Tally/Count";
constexpr const char* kHealth = "/Mission/UiMain/HUD/Health/Value";
constexpr const char* kClip = "/Mission/UiMain/HUD/Ammo/Clip";
constexpr const char* kReserve = "/Mission/UiMain/HUD/Ammo/Reserve";
constexpr const char* kKits = "/Mission/UiMain/HUD/HealthKits/Count";
constexpr const char* kGrenades = "/Mission/UiMain/HUD/Grenades/Count";
constexpr const char* kVision = "/Mission/UiMain/HUD/Vision";
constexpr const char* kObjective = "/Mission/UiMain/HUD/Objective/Text";
constexpr const char* kVisionCount = "/Mission/UiMain/HUD/Vision/Badge/Count";

// A person's pace at the menus of a mission.
constexpr float kTapPause = 0.6f;
constexpr int kMaxRearms = 3;
constexpr int kLowHealth = 50;
constexpr int kPressedHealth = 70;
constexpr float kCloseQuarters = 20;
constexpr float kCrouchRange = 12;
constexpr int kFallBackHealth = 40;
constexpr float kFallBackDistance = 30;
constexpr float kPeekCycle = 3;
constexpr float kCoverRadius = 14;
constexpr float kFireDistance = 45;
constexpr float kSeenMemory = 10;
constexpr float kDamageMemory = 2.5f;
// An enemy this far off leaves time to call the squad first.
constexpr float kCallSquadWhileFar = 35;
constexpr float kTurnToDamage = 1.0f;
constexpr float kCoverPatience = 3;
constexpr float kStandOffSeconds = 15;
constexpr float kPushSeconds = 12;
// Searching this long without a contact calls for the eagle vision.
constexpr float kLostSeconds = 25;
constexpr float kHoldRadius = 20;
constexpr float kHoldPatience = 40;
constexpr float kChaseProgressSeconds = 12;
constexpr float kVisionSeconds = 3.5f;
constexpr float kHeardMemory = 8;
// A sound this close is the player's company, or in view already.
constexpr float kNearSound = 6;
// A sound the player came no nearer to (behind a wall he cannot see round) is left alone this
// long, with any other from this close to it.
constexpr float kUnheededSeconds = 40;
constexpr float kSameSoundRadius = 10;
// Lost this long, the search starts again round the last contact, over ground walked before.
constexpr float kSearchAgainSeconds = 90;
// Walking without moving this long: wedged; a jump and a step aside this long.
constexpr float kStuckSeconds = 3;
constexpr float kUnstickSeconds = 1.2f;
constexpr float kRadToDeg = 57.29578f;

engine::GameObject& rootOf(engine::GameObject& object) {
  engine::Transform* t = &object.transform();
  while (t->parent() != nullptr && t->parent()->parent() != nullptr) {
    t = t->parent();
  }
  return t->gameObject();
}

}  // namespace

LevelPlayer::LevelPlayer(engine::Engine& engine, ScreenReader& screen, BotControls& controls,
                         std::uint32_t seed)
    : engine_(engine),
      screen_(screen),
      controls_(controls),
      aim_(seed * 7u + 1u),
      navigator_(seed * 13u + 5u),
      covers_(seed * 17u + 11u),
      random_(seed * 31u + 3u) {}

void LevelPlayer::begin(const LevelId& level) {
  record_ = LevelRecord{};
  record_.level = level;
  state_ = State::Playing;
  started_ = false;
  lastTally_ = 0;
  deathSeenAt_ = -1;
  rearms_ = 0;
  activity_ = "starting";
}

LevelPlayer::State LevelPlayer::tick() {
  ++frame_;
  // The screens wait in real time (a dead player's game may stand still); the fight in game time.
  if (screens(static_cast<float>(engine_.clock().unscaledTime()))) {
    controls_.releaseAll();
    return state_;
  }
  fight(static_cast<float>(engine_.clock().time()));
  return state_;
}

void LevelPlayer::startChase(engine::Vector3 place, float now) {
  // Seen (or located) again: the chase's progress is measured from here.
  chaseClosest_ = engine::Vector3::Distance(position_, place);
  chaseProgressAt_ = now;
  lastSeen_ = place;
  lastSeenAt_ = now;
  contactPlace_ = place;
}

void LevelPlayer::readObjective() {
  // A goal that starts "Hold" ("Hold the hill...", "HOLD: Keep the bridge...") is held where
  // the player stands when it is given; any other goal ends the holding.
  const std::optional<std::string> text = screen_.text(kObjective);
  if (!text || *text == objective_) {
    return;
  }
  objective_ = *text;
  const bool hold =
      objective_.size() >= 4 &&
      std::equal(objective_.begin(), objective_.begin() + 4, "hold",
                 [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  holdAt_ = hold ? std::optional<engine::Vector3>(position_) : std::nullopt;
  // A new goal (a new phase): ground walked for the last one may hide the next.
  navigator_.forgetWalked();
}

void LevelPlayer::noteStandOff(const engine::shooter::PlayerAvatar& avatar, float now) {
  // Progress is a kill, or a hit either way; cover without either for long is a stand-off.
  if (!cover_ || record_.kills != standOffKills_ || now - avatar.lastDamageTime() < 1.0f) {
    standOffKills_ = record_.kills;
    standOffSince_ = now;
  } else if (now - standOffSince_ > kStandOffSeconds) {
    pushUntil_ = now + kPushSeconds;
    cover_.reset();
    standOffSince_ = now;
  }
}

engine::Vector3 LevelPlayer::nearestThreat() const {
  const SeenEnemy* nearest = perception_.nearest();
  return nearest != nullptr ? nearest->feet : lastSeen_;
}

void LevelPlayer::restart(float now) {
  deathSeenAt_ = -1;
  started_ = false;
  lastTally_ = 0;
  record_.kills = 0;
  nextTapAt_ = now + kTapPause;
}

bool LevelPlayer::screens(float now) {
  if (state_ == State::Won || state_ == State::Rearming) {
    return true;
  }
  if (screen_.shown(kResult)) {
    activity_ = "reading the result";
    if (now >= nextTapAt_ && screen_.tappable(kResultContinue)) {
      readResult();
      screen_.tap(kResultContinue);
      state_ = State::Won;
    }
    return true;
  }
  if (screen_.shown(kRestart)) {
    activity_ = "dead";
    if (deathSeenAt_ < 0) {
      deathSeenAt_ = now;
    } else if (now - deathSeenAt_ > 1.5f) {
      // Out of health kits and dying again: back through the armory for more, as a player
      // would, a few times a level at most.
      const bool rearm = kits_ == 0 && rearms_ < kMaxRearms && record_.retries % 2 == 1;
      if (rearm || screen_.tap(kRestart)) {
        ++record_.retries;
        rearms_ += rearm ? 1 : 0;
        state_ = rearm ? State::Rearming : State::Playing;
        restart(now);
      }
    }
    return true;
  }
  if (now < nextTapAt_) {
    return interfaceHidden();
  }
  if (screen_.tap(kCompletion)) {
    activity_ = "mission accomplished";
    nextTapAt_ = now + kTapPause;
    return true;
  }
  if (screen_.tap(kSkip)) {
    activity_ = "skipping the cutscene";
    nextTapAt_ = now + kTapPause;
    return true;
  }
  tapDialogue(now);
  return interfaceHidden();
}

bool LevelPlayer::interfaceHidden() const {
  // A mission hides its interface while a cutscene plays; a test scene has none to hide.
  const engine::GameObject* ui = engine_.scenes().findByPath(kUiMain);
  return ui != nullptr && !ui->activeInHierarchy();
}

void LevelPlayer::tapDialogue(float now) {
  if (frame_ % 20 != 0) {
    return;
  }
  boxes_.clear();
  for (const auto& root : engine_.scenes().activeScene().roots()) {
    root->getComponentsInChildren(boxes_);
  }
  for (game::UI_Assistant* box : boxes_) {
    if (box->enabled() && screen_.tap(box->gameObject().path())) {
      nextTapAt_ = now + kTapPause * 2;
      return;
    }
  }
}

void LevelPlayer::countKills() {
  const std::optional<int> tally = screen_.number(kTally);
  if (!tally) {
    return;
  }
  // The tally starts again with each phase.
  record_.kills += *tally >= lastTally_ ? *tally - lastTally_ : *tally;
  lastTally_ = *tally;
}

void LevelPlayer::readResult() {
  countKills();
  record_.headShots =
      screen_.number("/Mission/Screens/Result/Window/Headshots/Coins").value_or(0) / 200;
  record_.accuracy = static_cast<int>(
      std::lround(screen_.bar("/Mission/Screens/Result/Window/Accuracy/Bar").value_or(0)));
  record_.coins = screen_.number("/Mission/Screens/Result/Window/Total/Value").value_or(0);
}

void LevelPlayer::useAids(float now) {
  controls_.hold(Button::HealthKit, false);
  const int kits = screen_.number(kKits).value_or(0);
  if (hitPoints_ < kLowHealth && kits > 0 && now - kitUsedAt_ > 3) {
    controls_.hold(Button::HealthKit, true);
    kitUsedAt_ = now;
  }
  // An empty clip at once; a half-empty one in a lull, so the next fight starts full.
  fullClip_ = std::max(fullClip_, clip_);
  const bool lull = perception_.count() == 0 && now - lastSeenAt_ > 1.0f;
  const bool reloadNeeded = reserve_ > 0 && (clip_ == 0 || (lull && clip_ * 5 < fullClip_ * 3));
  controls_.hold(Button::Reload, reloadNeeded && frame_ % 2 == 0);
}

void LevelPlayer::fight(float now) {
  engine::shooter::PlayerAvatar* avatar = engine::shooter::PlayerAvatar::active();
  const engine::Camera* camera = engine::Camera::main();
  if (avatar == nullptr || camera == nullptr || avatar->isDead()) {
    controls_.releaseAll();
    return;
  }
  engine::GameObject& player = avatar->gameObject();
  position_ = player.transform().position();
  if (!started_) {
    started_ = true;
    navigator_.begin(position_);
    markers_.reset();
    squad_.reset();
    hearing_.forget();
    lastSeenAt_ = -100;
    fullClip_ = 0;
    objective_.clear();
    holdAt_.reset();
    unreachable_.reset();
    soundGoal_.reset();
    unheededSound_.reset();
    contactAt_ = now;
    contactPlace_ = position_;
    walkedForgottenAt_ = now;
    visionAt_ = -100;
    hitSince_ = -1;
    stuckSince_ = now;
    unstickUntil_ = -100;
  }
  controls_.hold(Button::Use, false);
  hitPoints_ = screen_.number(kHealth).value_or(100);
  kits_ = screen_.number(kKits).value_or(0);
  // Without an ammo counter on screen the gun is taken as loaded; it reloads by itself.
  clip_ = screen_.number(kClip).value_or(1);
  reserve_ = screen_.number(kReserve).value_or(1);
  countKills();
  useAids(now);
  if (frame_ % 3 == 0) {
    perception_.look(*camera, rootOf(player), position_);
  }
  hearing_.listen(camera->transform().position(), rootOf(player), now);
  if (frame_ % 15 == 0) {
    markers_.look(*camera, position_);
  }
  // The nearest is the most dangerous; the one in the sights stays the target unless another
  // is much nearer.
  noteStandOff(*avatar, now);
  if (frame_ % 30 == 0) {
    readObjective();
  }
  const SeenEnemy* best = perception_.nearest();
  for (std::size_t i = 0; best != nullptr && i < perception_.count(); ++i) {
    const SeenEnemy& seen = perception_.at(i);
    if (seen.body == aim_.target() && seen.distance < best->distance * 1.5f + 2.0f) {
      best = &seen;
      break;
    }
  }
  // The squad first, while the enemy is still far off and has not hit him.
  if ((best == nullptr || best->distance > kCallSquadWhileFar) &&
      now - avatar->lastDamageTime() > kDamageMemory && now - lastSeenAt_ > 1.0f &&
      callSquad(player, camera->transform(), now)) {
    controls_.hold(Button::Fire, false);
    return;
  }
  if (best != nullptr) {
    fightTarget(*best, player, camera->transform(), now);
  } else if (cover_ && now > pushUntil_ && now - lastSeenAt_ < kCoverPatience &&
             now - avatar->lastDamageTime() > kDamageMemory) {
    // Lost from sight behind cover: stand and look where he was.
    activity_ = "watching from cover";
    aim_.track(nullptr, now);
    controls_.hold(Button::Fire, false);
    controls_.hold(Button::Crouch, false);
    controls_.look(AimControl::face(camera->transform(), lastSeen_ - position_));
    standUntil_ = now + 1.0f;
    if (engine::Vector3::Distance(position_, *cover_) < 1.2f) {
      controls_.move({});
    } else {
      walk(navigator_.step(position_, now), player, camera->transform(), false);
    }
  } else {
    aim_.track(nullptr, now);
    controls_.hold(Button::Fire, false);
    controls_.hold(Button::Aim, false);
    controls_.hold(Button::SwitchWeapon, false);
    controls_.hold(Button::Grenade, false);
    roam(player, camera->transform(), now);
  }
}

void LevelPlayer::fightTarget(const SeenEnemy& enemy, engine::GameObject& player,
                              const engine::Transform& camera, float now) {
  activity_ = "fighting";
  startChase(enemy.feet, now);
  aim_.track(enemy.body, now);
  const engine::Vector3 at = player.transform().position();
  const bool outOfAmmo = clip_ == 0 && reserve_ == 0;
  controls_.hold(Button::SwitchWeapon, outOfAmmo && frame_ % 40 < 2);
  const int kits = screen_.number(kKits).value_or(0);
  if (clip_ == 0 || (hitPoints_ < kLowHealth && kits > 0)) {
    takeCover(enemy, player, camera, now);
    return;
  }
  shoot(enemy, camera, now);
  if (enemy.distance > kFireDistance) {
    cover_.reset();
    controls_.hold(Button::Crouch, false);
    // No way over the mesh from here (standing on a rock): straight at him.
    const engine::Vector3 straight =
        engine::Vector3{enemy.feet.x - at.x, 0, enemy.feet.z - at.z}.normalized();
    const bool path = navigator_.goTo(at, enemy.feet, now);
    walk(path ? navigator_.step(at, now) : straight, player, camera, false);
    return;
  }
  // Badly hurt with no kit left: back off out of their reach, shooting, and come back later.
  if (hitPoints_ < kFallBackHealth && kits_ == 0 && enemy.distance < kFallBackDistance) {
    activity_ = "falling back";
    cover_.reset();
    controls_.hold(Button::Crouch, false);
    const engine::Vector3 away = engine::Vector3{at.x - enemy.feet.x, 0, at.z - enemy.feet.z};
    if (!navigator_.hasGoal() || navigator_.blocked() || now > fallBackPlanAt_) {
      fallBackPlanAt_ = now + 1.5f;
      navigator_.goTo(at, at + away.normalized() * 12.0f, now);
    }
    walk(navigator_.step(at, now), player, camera, false);
    return;
  }
  // Hurt, or facing more than one at close quarters: fight from behind something solid; but a
  // stand-off behind cover that goes nowhere ends in a push.
  const bool pressed = hitPoints_ < kPressedHealth || perception_.around(at, kCloseQuarters) >= 2;
  if (pressed && now > pushUntil_ && fightFromCover(player, camera, now)) {
    return;
  }
  cover_.reset();
  // Crouched at range: a smaller mark, and low cover between takes the shots.
  controls_.hold(Button::Crouch, enemy.distance > kCrouchRange && now > standUntil_);
  navigator_.stop();
  controls_.move({});
}

void LevelPlayer::shoot(const SeenEnemy& enemy, const engine::Transform& camera, float now) {
  // Through the sights past close range: a tenth of the spread from the hip.
  const bool sights = enemy.distance > 8;
  controls_.hold(Button::Aim, sights);
  bool settled = false;
  controls_.look(
      aim_.steer(camera, enemy.headOnly ? enemy.head : enemy.chest, enemy.distance, now, settled));
  const engine::shooter::PlayerAvatar* avatar = engine::shooter::PlayerAvatar::active();
  const engine::shooter::WeaponRack* rack = avatar->weaponRack();
  const engine::shooter::WeaponUnit* gun = rack != nullptr ? rack->currentWeapon() : nullptr;
  const bool automatic = gun == nullptr || gun->automatic;
  // Short bursts let the spread settle; a semi-automatic fires once per press.
  if (now > burstEndsAt_ + burstPause_) {
    burstEndsAt_ = now + (automatic ? random_.range(0.25f, 0.5f) : 0.07f);
    burstPause_ = automatic ? random_.range(0.12f, 0.25f) : 0.12f;
  }
  // Far beyond a fight's range a shot only wastes the clip.
  const bool fire = settled && (!sights || avatar->zoomed()) && now < burstEndsAt_ &&
                    enemy.distance < kFireDistance;
  controls_.hold(Button::Fire, fire);

  const int grenades = screen_.number(kGrenades).value_or(0);
  const bool group = perception_.around(enemy.feet, 8) >= 2;
  const bool throwIt = grenades > 0 && group && enemy.distance > 8 && enemy.distance < 28 &&
                       settled && now - grenadeAt_ > 6;
  controls_.hold(Button::Grenade, throwIt);
  if (throwIt) {
    grenadeAt_ = now;
  }
}

void LevelPlayer::refreshCover(const engine::Vector3& at, engine::GameObject& root, float now) {
  // Twice a second: keep the cover while it still hides us, else find another and go there.
  if (now <= coverCheckAt_) {
    return;
  }
  coverCheckAt_ = now + 0.5f;
  if (!cover_ || !CoverFinder::hidden(*cover_, perception_.eyes(), root)) {
    cover_ =
        covers_.find(at, perception_.eyes(), nearestThreat(), failedCover_, root, kCoverRadius);
    if (cover_) {
      navigator_.goTo(at, *cover_, now);
    }
  }
}

bool LevelPlayer::fightFromCover(engine::GameObject& player, const engine::Transform& camera,
                                 float now) {
  const engine::Vector3 at = player.transform().position();
  engine::GameObject& root = rootOf(player);
  refreshCover(at, root, now);
  if (!cover_) {
    return false;
  }
  activity_ = "fighting from cover";
  const bool there = engine::Vector3::Distance(at, *cover_) < 1.2f;
  if (there && coverFailed(now)) {
    return false;
  }
  // Behind it: down, then up a moment to shoot, then down again.
  const bool peeking = std::fmod(now, kPeekCycle) > kPeekCycle * 0.45f;
  controls_.hold(Button::Crouch, there && !peeking);
  walk(there ? engine::Vector3{} : navigator_.step(at, now), player, camera, false);
  return true;
}

bool LevelPlayer::coverFailed(float now) {
  // Hit while down behind it: it does not cover from whoever shoots; try another.
  const engine::shooter::PlayerAvatar* avatar = engine::shooter::PlayerAvatar::active();
  if (!cover_ || avatar == nullptr || now - avatar->lastDamageTime() > 0.1f ||
      !controls_.held(Button::Crouch)) {
    return false;
  }
  failedCover_ = *cover_;
  cover_.reset();
  coverCheckAt_ = now;
  return true;
}

void LevelPlayer::takeCover(const SeenEnemy& enemy, engine::GameObject& player,
                            const engine::Transform& camera, float now) {
  // Reloading or healing: out of the enemy's sight, crouched, keeping an eye on him.
  activity_ = "taking cover";
  controls_.hold(Button::Fire, false);
  controls_.hold(Button::Aim, false);
  const engine::Vector3 at = player.transform().position();
  engine::GameObject& root = rootOf(player);
  refreshCover(at, root, now);
  if (!cover_) {
    const engine::Vector3 away = engine::Vector3{at.x - enemy.feet.x, 0, at.z - enemy.feet.z};
    if (!navigator_.hasGoal() || navigator_.blocked()) {
      navigator_.goTo(at, at + away.normalized() * 8.0f, now);
    }
  }
  const bool there = cover_ && engine::Vector3::Distance(at, *cover_) < 1.2f && !coverFailed(now);
  controls_.hold(Button::Crouch, there);
  bool unused = false;
  controls_.look(aim_.steer(camera, enemy.chest, enemy.distance, now, unused));
  walk(there ? engine::Vector3{} : navigator_.step(at, now), player, camera, false);
}

void LevelPlayer::answerDamage(const engine::shooter::PlayerAvatar& avatar,
                               engine::GameObject& player, const engine::Transform& camera,
                               float now) {
  // Hit from out of view: turn to the damage marker's side; still hit a moment later with
  // nobody in sight, leave the line of fire: into cover when hurt, else round the side.
  activity_ = "turning to the damage";
  if (hitSince_ < 0) {
    hitSince_ = now;
  }
  const engine::Vector3 direction = avatar.lastDamageDirection();
  controls_.look(AimControl::face(camera, direction));
  if (now - hitSince_ < kTurnToDamage) {
    controls_.move({});
    return;
  }
  const engine::Vector3 at = player.transform().position();
  const engine::Vector3 ahead = engine::Vector3{direction.x, 0, direction.z}.normalized();
  const engine::Vector3 threat = at + ahead * 20.0f;
  engine::GameObject& root = rootOf(player);
  if (now > coverCheckAt_) {
    coverCheckAt_ = now + 0.5f;
    if (hitPoints_ < kLowHealth || clip_ == 0) {
      activity_ = "taking cover from unseen fire";
      const engine::Vector3 eyes[] = {threat + engine::Vector3{0, 1.6f, 0}};
      if (!cover_ || !CoverFinder::hidden(*cover_, eyes, root)) {
        cover_ = covers_.find(at, eyes, threat, failedCover_, root, kCoverRadius);
      }
      if (cover_) {
        navigator_.goTo(at, *cover_, now);
      }
    } else {
      activity_ = "flanking unseen fire";
      const engine::Vector3 side{-ahead.z, 0, ahead.x};
      const float sideways = random_.range(0.0f, 1.0f) < 0.5f ? -6.0f : 6.0f;
      navigator_.goTo(at, at + ahead * 10.0f + side * sideways, now);
    }
  }
  controls_.hold(Button::Crouch, cover_ && engine::Vector3::Distance(at, *cover_) < 1.2f);
  walk(navigator_.step(at, now), player, camera, false);
}

void LevelPlayer::roam(engine::GameObject& player, const engine::Transform& camera, float now) {
  const engine::Vector3 at = player.transform().position();
  const engine::shooter::PlayerAvatar* avatar = engine::shooter::PlayerAvatar::active();
  controls_.hold(Button::Crouch, false);
  if (now - avatar->lastDamageTime() < kDamageMemory) {
    answerDamage(*avatar, player, camera, now);
    return;
  }
  hitSince_ = -1;
  cover_.reset();
  std::optional<HeardSound> heard = hearing_.recent(now, kHeardMemory);
  if (heard && unheededSound_ && now < unheededUntil_ &&
      engine::Vector3::Distance(heard->place, *unheededSound_) < kSameSoundRadius) {
    heard.reset();
  }
  if (heard && heard->heardAt > contactAt_) {
    contactAt_ = heard->heardAt;
    contactPlace_ = heard->place;
  }
  const std::optional<engine::Vector3> marker = markers_.goal();
  // Holding a place long after the last contact: the rest are not coming, go and find them.
  if (holdAt_ && now - contactAt_ > kHoldPatience) {
    holdAt_.reset();
  }
  // An objective to hold a place keeps the player near it: chases and sounds only close by.
  const auto nearHold = [this](engine::Vector3 point) {
    return !holdAt_ || engine::Vector3::Distance(point, *holdAt_) < kHoldRadius * 2;
  };
  if (now - lastSeenAt_ < kSeenMemory && nearHold(lastSeen_)) {
    activity_ = "chasing the last enemy seen";
    const float distance = engine::Vector3::Distance(at, lastSeen_);
    if (distance < chaseClosest_ - 1.0f) {
      chaseClosest_ = distance;
      chaseProgressAt_ = now;
    }
    // No nearer for a while: the place is out of reach from here; looked for elsewhere.
    if (now - chaseProgressAt_ > kChaseProgressSeconds) {
      unreachable_ = lastSeen_;
      lastSeenAt_ = -100;
    } else if (!navigator_.goTo(at, lastSeen_, now) || distance < 2.0f) {
      lastSeenAt_ = -100;
    }
  } else if (heard && engine::Vector3::Distance(at, heard->place) > kNearSound &&
             nearHold(heard->place)) {
    // Shots and footsteps out of view: go and look.
    activity_ = "going to a sound heard";
    const float distance = engine::Vector3::Distance(at, heard->place);
    // A walk broken off (a fight, a chase) starts afresh, with its own time to come nearer.
    if (!soundGoal_ || now - soundWalkAt_ > 1.0f ||
        engine::Vector3::Distance(*soundGoal_, heard->place) > kSameSoundRadius) {
      soundGoal_ = heard->place;
      soundClosest_ = distance;
      soundProgressAt_ = now;
    } else if (distance < soundClosest_ - 1.0f) {
      soundClosest_ = distance;
      soundProgressAt_ = now;
    }
    soundWalkAt_ = now;
    if (now - soundProgressAt_ > kChaseProgressSeconds) {
      // No nearer for a while: whoever makes it is where the walk does not lead; the search
      // (and the eagle vision) finds him instead.
      unheededSound_ = heard->place;
      unheededUntil_ = now + kUnheededSeconds;
      soundGoal_.reset();
      hearing_.forget();
    } else if (!navigator_.goTo(at, heard->place, now)) {
      hearing_.forget();
    }
  } else if (marker) {
    activity_ = "heading for the marker";
    const bool there = engine::Vector3{at.x - marker->x, 0, at.z - marker->z}.magnitude() < 1.5f;
    if (there || !navigator_.goTo(at, *marker, now)) {
      markers_.reached();
    }
  } else if (searchWithVision(camera, now)) {
    controls_.move({});
    return;
  } else if (holdAt_) {
    activity_ = "holding the position";
    if (engine::Vector3::Distance(at, *holdAt_) > kHoldRadius * 0.5f) {
      navigator_.goTo(at, *holdAt_, now);
    } else {
      // On the spot: a slow look round for whoever comes.
      navigator_.stop();
      controls_.look({0.35f, AimControl::face(camera, camera.forward()).y});
      controls_.move({});
      return;
    }
  } else if (!navigator_.hasGoal() || navigator_.blocked()) {
    activity_ = "exploring";
    // Lost long: the rest are most likely round where the last of them was met; the search
    // goes back there, near ground first, once more over ground walked before.
    const bool lost = now - contactAt_ > kLostSeconds;
    if (now - contactAt_ > kSearchAgainSeconds && walkedForgottenAt_ < contactAt_) {
      navigator_.forgetWalked();
      walkedForgottenAt_ = now;
    }
    if (!navigator_.explore(at, lost ? contactPlace_ : at, lost, now) &&
        !(lost && navigator_.explore(at, at, false, now))) {
      activity_ = "nowhere left to explore";
    }
  }
  if (heard && engine::Vector3::Distance(at, heard->place) <= kNearSound) {
    hearing_.forget();
  }
  walk(navigator_.step(at, now), player, camera, true);
}

bool LevelPlayer::callSquad(engine::GameObject& player, const engine::Transform& camera,
                            float now) {
  // Close enough for the use button to reach him.
  constexpr float kUseReach = 2.2f;
  const engine::Vector3 at = player.transform().position();
  const std::optional<SeenFriend> friendly =
      squad_.next(camera.position(), at, rootOf(player), now);
  if (!friendly) {
    return false;
  }
  activity_ = "calling the squad";
  const float distance =
      engine::Vector3{at.x - friendly->feet.x, 0, at.z - friendly->feet.z}.magnitude();
  // The use button reaches along the player's own line of sight, from his eyes, not along the
  // camera's, which sits off his shoulder: turn that line onto the friend's chest.
  const engine::shooter::PlayerAvatar* avatar = engine::shooter::PlayerAvatar::active();
  const engine::Vector3 toChest = (friendly->chest - avatar->eyePosition()).normalized();
  aim_.track(nullptr, now);
  controls_.look(
      AimControl::face(avatar->viewForward(), toChest, std::asin(toChest.y) * kRadToDeg));
  const bool settled = engine::Vector3::Dot(avatar->viewForward(), toChest) > 0.996f;
  // Standing still, the camera orbits on its own; the sights keep the line of sight on it.
  controls_.hold(Button::Aim, distance <= kUseReach);
  if (distance > kUseReach) {
    navigator_.goTo(at, friendly->feet, now);
    walk(navigator_.step(at, now), player, camera, false);
    return true;
  }
  navigator_.stop();
  controls_.move({});
  if (settled) {
    controls_.hold(Button::Use, true);
    squad_.called(*friendly->body);
  }
  return true;
}

bool LevelPlayer::searchWithVision(const engine::Transform& camera, float now) {
  // Lost for a while: the eagle vision outlines every enemy through the walls for a few
  // seconds; a slow turn on the spot sweeps the view round for them.
  controls_.hold(Button::EagleVision, false);
  const bool running = screen_.shown(kVision) && !screen_.tappable(kVision);
  if (running && now - visionAt_ < kVisionSeconds) {
    activity_ = "looking round with the eagle vision";
    controls_.look({0.6f, AimControl::face(camera, camera.forward()).y});
    if (const engine::Camera* view = engine::Camera::main()) {
      const std::optional<engine::Vector3> found = Perception::locate(*view, position_);
      if (found && (!unreachable_ || engine::Vector3::Distance(*found, *unreachable_) > 5.0f)) {
        startChase(*found, now);
      }
    }
    return true;
  }
  contactAt_ = std::max(
      {contactAt_, lastSeenAt_, engine::shooter::PlayerAvatar::active()->lastDamageTime()});
  if (now - contactAt_ < kLostSeconds || now - visionAt_ < kLostSeconds ||
      screen_.number(kVisionCount).value_or(0) <= 0 || !screen_.tappable(kVision)) {
    return false;
  }
  controls_.hold(Button::EagleVision, true);
  visionAt_ = now;
  return true;
}

void LevelPlayer::walk(engine::Vector3 direction, const engine::GameObject& player,
                       const engine::Transform& camera, bool faceIt) {
  const float now = static_cast<float>(engine_.clock().time());
  if (direction.magnitude() < 1e-3f) {
    stuckSince_ = now;
    controls_.hold(Button::Jump, false);
    controls_.move({});
    if (faceIt) {
      controls_.look({0.25f, 0});
    }
    return;
  }
  // Walking without getting anywhere (wedged on a rock, against something the mesh does not
  // know): a jump and a step aside, as a player would.
  if (engine::Vector3::Distance(position_, stuckFrom_) > 0.5f) {
    stuckFrom_ = position_;
    stuckSince_ = now;
  } else if (now - stuckSince_ > kStuckSeconds && now > unstickUntil_) {
    const float angle = random_.range(0.0f, 6.2831853f);
    unstickDirection_ = {std::cos(angle), 0, std::sin(angle)};
    unstickUntil_ = now + kUnstickSeconds;
    stuckSince_ = now;
  }
  if (now < unstickUntil_) {
    direction = unstickDirection_;
  }
  controls_.hold(Button::Jump, (now < unstickUntil_ || navigator_.blocked()) && frame_ % 30 < 3);
  const engine::Transform& body = player.transform();
  float forward = engine::Vector3::Dot(direction, body.forward());
  float side = engine::Vector3::Dot(direction, body.right());
  if (faceIt) {
    controls_.look(AimControl::face(camera, direction));
    // Slow down while turning a corner.
    const float turn = std::abs(std::atan2(side, forward)) * kRadToDeg;
    const float speed = turn > 60 ? 0.3f : 1.0f;
    forward *= speed;
    side *= speed;
  }
  controls_.move({side, forward});
}

}  // namespace app::autoplay
