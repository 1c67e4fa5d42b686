#include "app/autoplay/level_player.h"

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

// A person's pace at the menus of a mission.
constexpr float kTapPause = 0.6f;
constexpr int kLowHealth = 45;
constexpr float kCoverRadius = 14;
constexpr float kEngageDistance = 32;
constexpr float kSeenMemory = 10;
constexpr float kDamageMemory = 2.5f;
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

bool LevelPlayer::screens(float now) {
  if (state_ == State::Won) {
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
    } else if (now - deathSeenAt_ > 1.5f && screen_.tap(kRestart)) {
      ++record_.retries;
      deathSeenAt_ = -1;
      started_ = false;
      lastTally_ = 0;
      record_.kills = 0;
      nextTapAt_ = now + kTapPause;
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
  const bool reloadNeeded = clip_ == 0 && reserve_ > 0;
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
    markers_.begin(engine_.scenes().activeScene());
    markerGoal_.reset();
    lastSeenAt_ = -100;
  }
  hitPoints_ = screen_.number(kHealth).value_or(100);
  // Without an ammo counter on screen the gun is taken as loaded; it reloads by itself.
  clip_ = screen_.number(kClip).value_or(1);
  reserve_ = screen_.number(kReserve).value_or(1);
  countKills();
  useAids(now);
  if (frame_ % 3 == 0) {
    perception_.look(*camera, rootOf(player));
    markers_.look(*camera);
  }
  const SeenEnemy* best = nullptr;
  for (std::size_t i = 0; i < perception_.count(); ++i) {
    const SeenEnemy& seen = perception_.at(i);
    if (seen.body == aim_.target()) {
      best = &seen;
      break;
    }
  }
  if (best == nullptr) {
    best = perception_.nearest();
  }
  if (best != nullptr) {
    markerGoal_.reset();
    fightTarget(*best, player, camera->transform(), now);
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
  lastSeen_ = enemy.feet;
  lastSeenAt_ = now;
  aim_.track(enemy.body, now);
  const engine::Vector3 at = player.transform().position();
  const bool outOfAmmo = clip_ == 0 && reserve_ == 0;
  controls_.hold(Button::SwitchWeapon, outOfAmmo && frame_ % 40 < 2);
  const int kits = screen_.number(kKits).value_or(0);
  if (clip_ == 0 || (hitPoints_ < kLowHealth && kits > 0)) {
    takeCover(enemy, player, camera, now);
    return;
  }
  cover_.reset();
  controls_.hold(Button::Crouch, false);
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
  const bool fire = settled && (!sights || avatar->zoomed()) && now < burstEndsAt_;
  controls_.hold(Button::Fire, fire);

  const int grenades = screen_.number(kGrenades).value_or(0);
  const bool group = perception_.around(enemy.feet, 6) >= 3;
  const bool throwIt = grenades > 0 && group && enemy.distance > 10 && enemy.distance < 26 &&
                       settled && now - grenadeAt_ > 6;
  controls_.hold(Button::Grenade, throwIt);
  if (throwIt) {
    grenadeAt_ = now;
  }
  if (enemy.distance > kEngageDistance) {
    navigator_.goTo(at, enemy.feet, now);
    walk(navigator_.step(at, now), player, camera, false);
    return;
  }
  navigator_.stop();
  controls_.move({});
}

void LevelPlayer::takeCover(const SeenEnemy& enemy, engine::GameObject& player,
                            const engine::Transform& camera, float now) {
  // Reloading or healing: out of the enemy's sight, crouched, keeping an eye on him.
  activity_ = "taking cover";
  controls_.hold(Button::Fire, false);
  controls_.hold(Button::Aim, false);
  const engine::Vector3 at = player.transform().position();
  engine::GameObject& root = rootOf(player);
  if (now > coverCheckAt_) {
    coverCheckAt_ = now + 0.5f;
    if (!cover_ || !CoverFinder::hidden(*cover_, enemy.head, root, *enemy.body)) {
      cover_ = covers_.find(at, enemy.head, root, *enemy.body, kCoverRadius);
      if (cover_) {
        navigator_.goTo(at, *cover_, now);
      }
    }
  }
  if (!cover_) {
    const engine::Vector3 away = engine::Vector3{at.x - enemy.feet.x, 0, at.z - enemy.feet.z};
    if (!navigator_.hasGoal() || navigator_.blocked()) {
      navigator_.goTo(at, at + away.normalized() * 8.0f, now);
    }
  }
  const bool there = cover_ && engine::Vector3::Distance(at, *cover_) < 1.2f;
  controls_.hold(Button::Crouch, there || !cover_);
  bool unused = false;
  controls_.look(aim_.steer(camera, enemy.chest, enemy.distance, now, unused));
  walk(there ? engine::Vector3{} : navigator_.step(at, now), player, camera, false);
}

void LevelPlayer::roam(engine::GameObject& player, const engine::Transform& camera, float now) {
  const engine::Vector3 at = player.transform().position();
  const engine::shooter::PlayerAvatar* avatar = engine::shooter::PlayerAvatar::active();
  controls_.hold(Button::Crouch, false);
  if (now - avatar->lastDamageTime() < kDamageMemory) {
    // Hit from out of view: turn to the damage marker's side.
    markerGoal_.reset();
    activity_ = "turning to the damage";
    controls_.look(AimControl::face(camera, avatar->lastDamageDirection()));
    controls_.move({});
    return;
  }
  if (now - lastSeenAt_ < kSeenMemory) {
    markerGoal_.reset();
    activity_ = "chasing the last enemy seen";
    if (!navigator_.goTo(at, lastSeen_, now) || engine::Vector3::Distance(at, lastSeen_) < 2.0f) {
      lastSeenAt_ = -100;
    }
  } else if (followMarker(at, now)) {
    activity_ = "going to the marker";
  } else if (!navigator_.hasGoal() || navigator_.blocked()) {
    activity_ = "exploring";
    if (!navigator_.explore(at, now)) {
      activity_ = "nowhere left to explore";
    }
  }
  const engine::Vector3 direction = navigator_.step(at, now);
  controls_.hold(Button::Jump, navigator_.blocked() && frame_ % 30 < 3);
  walk(direction, player, camera, true);
}

bool LevelPlayer::followMarker(engine::Vector3 at, float now) {
  const std::optional<engine::Vector3> marker = markers_.goal(at);
  if (!marker) {
    markerGoal_.reset();
    return false;
  }
  // At the end of the walk, on the marker or as near as the ground lets him: it has done its part.
  const bool arrived = markerGoal_ && engine::Vector3::Distance(*markerGoal_, *marker) < 0.5f &&
                       !navigator_.hasGoal();
  if (arrived || !navigator_.goTo(at, *marker, now)) {
    markers_.reached(*marker);
    markerGoal_.reset();
    return false;
  }
  markerGoal_ = *marker;
  return true;
}

void LevelPlayer::walk(engine::Vector3 direction, const engine::GameObject& player,
                       const engine::Transform& camera, bool faceIt) {
  if (direction.magnitude() < 1e-3f) {
    controls_.move({});
    if (faceIt) {
      controls_.look({0.25f, 0});
    }
    return;
  }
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
