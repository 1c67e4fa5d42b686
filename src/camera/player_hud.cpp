/*
 * Refreshes the heads-up display from the player's state once a frame, in LateUpdate. Start
 * resolves the player into a handle, and the three update steps read from it the weapon, the pace,
 * the hit points and the last hit. The crosshair gap is eased from frame to frame, while the
 * numbers go through a small cache that skips unchanged texts. The display holds no game state of
 * its own and writes only to its interface objects.
 */
#include "camera/player_hud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/player_motor.h"
#include "platform/shooter/weapon_rack.h"
#include "platform/shooter/weapon_unit.h"
#include "state/game_variables.h"

namespace game {
namespace {

// Slots of shown_, which has exactly six elements; a new entry here needs a larger array there,
// with -1 as its starting value.
enum Count : std::size_t { kClip, kReserve, kHealth, kGrenades, kKits, kVision };

void show(const engine::Handle<engine::Text>& text, std::int32_t value, std::int32_t& shown) {
  engine::Text* target = text.get();
  // A missing text returns before the cache is touched, so the number is still written once the
  // text resolves. The cache starts at -1, which lets a first value of 0 through.
  if (target == nullptr || value == shown) {
    return;
  }
  shown = value;
  target->setText(std::to_string(value));
}

}  // namespace

void PlayerHud::Start() {
  avatar_ = engine::shooter::PlayerAvatar::resolve(playerObj);
  gap_ = baseGap;
}

void PlayerHud::LateUpdate() {
  const engine::shooter::PlayerAvatar* avatar = avatar_.get();
  // Without a player the display stays as it was for this frame; the lookup is repeated each frame
  // until it succeeds, and updates resume on the frame after.
  if (avatar == nullptr) {
    avatar_ = engine::shooter::PlayerAvatar::resolve(playerObj);
    return;
  }
  updateCrosshair(*avatar, engine::Time::unscaledDeltaTime());
  updateCounts(*avatar);
  updateDamageMarker(*avatar);
}

void PlayerHud::updateCrosshair(const engine::shooter::PlayerAvatar& avatar, float deltaTime) {
  engine::GameObject* cross = crosshair.get();
  const bool visible = avatar.crosshairEnabled && !avatar.isDead();
  if (cross != nullptr && cross->activeSelf() != visible) {
    cross->setActive(visible);
  }
  const engine::shooter::WeaponRack* rack = avatar.weaponRack();
  const engine::shooter::WeaponUnit* unit = rack != nullptr ? rack->currentWeapon() : nullptr;
  const engine::shooter::PlayerMotor* motor = avatar.motor();
  const float spread = unit != nullptr ? unit->currentSpread() : 0.0f;
  const float pace = motor != nullptr ? motor->speed() : 0.0f;
  const bool firing = unit != nullptr && engine::Time::time() < unit->fireStartTime() + firingTime;
  // With the default settings, a spread of 2, a pace of 5 and a shot just fired, this gives 14 +
  // 18 + 20 + 10 = 62; at rest with no spread it is 14.
  const float wanted =
      baseGap + spread * gapPerDegree + pace * gapPerSpeed + (firing ? gapWhileFiring : 0.0f);
  // Covers a share of the remaining distance each frame: at 14 per second and a 0.02 s frame, 28
  // percent. The step uses unscaled time, so the gap keeps settling while game time is slowed.
  gap_ = engine::Mathf::Lerp(gap_, wanted, gapSpeed * deltaTime);
  static constexpr std::array<engine::Vector2, 4> kSides{
      engine::Vector2{0, 1}, engine::Vector2{0, -1}, engine::Vector2{-1, 0}, engine::Vector2{1, 0}};
  for (std::size_t i = 0; i < crosshairBars.size(); ++i) {
    if (engine::RectTransform* bar = crosshairBars[i].get()) {
      bar->setAnchoredPosition(kSides[i] * gap_);
    }
  }
}

void PlayerHud::updateCounts(const engine::shooter::PlayerAvatar& avatar) {
  const engine::shooter::WeaponRack* rack = avatar.weaponRack();
  const engine::shooter::WeaponUnit* unit = rack != nullptr ? rack->currentWeapon() : nullptr;
  show(clipText, unit != nullptr ? unit->roundsInClip : 0, shown_[kClip]);
  show(reserveText, unit != nullptr ? unit->ammo : 0, shown_[kReserve]);
  // Rounded up so that a player with 0.2 points left reads 1, not 0; negative hit points read 0.
  const auto health = static_cast<std::int32_t>(std::ceil(std::max(avatar.hitPoints, 0.0f)));
  show(healthText, health, shown_[kHealth]);
  if (engine::Image* bar = healthBar.get()) {
    // A maximum of zero or less gives an empty bar instead of a division by zero.
    bar->setFillAmount(avatar.maximumHitPoints > 0
                           ? engine::Mathf::Clamp01(avatar.hitPoints / avatar.maximumHitPoints)
                           : 0.0f);
  }
  show(grenadeText, rack != nullptr ? rack->grenadesLeft() : 0, shown_[kGrenades]);
  show(healthKitText, GameVariables::HealthKit.get(), shown_[kKits]);
  show(visionText, GameVariables::Vission.get(), shown_[kVision]);
}

void PlayerHud::updateDamageMarker(const engine::shooter::PlayerAvatar& avatar) {
  engine::RectTransform* marker = damageMarker.get();
  if (marker == nullptr) {
    return;
  }
  const float age = engine::Time::time() - avatar.lastDamageTime();
  engine::GameObject& object = marker->gameObject();
  // The test on age also protects the fade below: passing it means damageMarkerTime is above zero.
  const bool visible = age >= 0 && age < damageMarkerTime && !avatar.isDead();
  if (object.activeSelf() != visible) {
    object.setActive(visible);
  }
  if (!visible) {
    return;
  }
  // The source's bearing from the view's forward, on the ground plane: 0 ahead, 90 to the right.
  const engine::Vector3 forward = avatar.viewForward();
  const engine::Vector3 source = avatar.lastDamageDirection();
  // With the view along +z and the source along +x the bearing is 90 - 0 degrees, so the marker
  // sits at (120, 0), right of the centre. The difference may pass half a turn without harm, since
  // sine and cosine repeat.
  const float bearing = std::atan2(source.x, source.z) - std::atan2(forward.x, forward.z);
  marker->setAnchoredPosition(engine::Vector2{std::sin(bearing), std::cos(bearing)} *
                              damageMarkerRadius);
  if (auto* image = object.getComponent<engine::Image>()) {
    engine::Color color = image->color();
    // Fades evenly: 0.75 s after a hit with a 1.5 s marker time, alpha is 0.5.
    color.a = 1 - age / damageMarkerTime;
    image->setColor(color);
  }
}

ENGINE_DESCRIBE(PlayerHud) {
  c.field(ENGINE_MEMBER(playerObj))
      .field(ENGINE_MEMBER(crosshair))
      .field(ENGINE_MEMBER(crosshairBars))
      .field(ENGINE_MEMBER(baseGap))
      .field(ENGINE_MEMBER(gapPerDegree))
      .field(ENGINE_MEMBER(gapPerSpeed))
      .field(ENGINE_MEMBER(gapWhileFiring))
      .field(ENGINE_MEMBER(firingTime))
      .field(ENGINE_MEMBER(gapSpeed))
      .field(ENGINE_MEMBER(clipText))
      .field(ENGINE_MEMBER(reserveText))
      .field(ENGINE_MEMBER(healthText))
      .field(ENGINE_MEMBER(healthBar))
      .field(ENGINE_MEMBER(grenadeText))
      .field(ENGINE_MEMBER(healthKitText))
      .field(ENGINE_MEMBER(visionText))
      .field(ENGINE_MEMBER(damageMarker))
      .field(ENGINE_MEMBER(damageMarkerRadius))
      .field(ENGINE_MEMBER(damageMarkerTime));
}

}  // namespace game
