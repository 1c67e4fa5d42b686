#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace engine::shooter {
class PlayerAvatar;
}

namespace game {

// The in-game heads-up display: the crosshair (shown while the player's crosshair flag is on,
// its four bars spreading with the gun's spread and the player's pace), the rounds in the clip
// and in reserve, the hit points, the consumables carried and a marker on a ring round the
// crosshair that points to where the last hit came from and fades.
class PlayerHud : public engine::Component {
 public:
  ENGINE_CLASS(PlayerHud);

  engine::Handle<engine::GameObject> playerObj;
  engine::Handle<engine::GameObject> crosshair;
  // Up, down, left and right bars, placed at the gap from the centre.
  std::array<engine::Handle<engine::RectTransform>, 4> crosshairBars;
  // Gap in canvas units with no spread, added per degree of spread, per m/s of pace, and for
  // firingTime after each shot.
  float baseGap = 14;
  float gapPerDegree = 9;
  float gapPerSpeed = 4;
  float gapWhileFiring = 10;
  float firingTime = 0.15f;
  // How fast the gap follows (per second).
  float gapSpeed = 14;
  engine::Handle<engine::Text> clipText;
  engine::Handle<engine::Text> reserveText;
  engine::Handle<engine::Text> healthText;
  engine::Handle<engine::Image> healthBar;
  engine::Handle<engine::Text> grenadeText;
  engine::Handle<engine::Text> healthKitText;
  engine::Handle<engine::Text> visionText;
  engine::Handle<engine::RectTransform> damageMarker;
  // Radius of the marker's ring, and how long it shows after a hit.
  float damageMarkerRadius = 120;
  float damageMarkerTime = 1.5f;

  // The crosshair's gap from the centre now.
  float gap() const { return gap_; }

  void Start() override;
  void LateUpdate() override;

 private:
  void updateCrosshair(const engine::shooter::PlayerAvatar& avatar, float deltaTime);
  void updateCounts(const engine::shooter::PlayerAvatar& avatar);
  void updateDamageMarker(const engine::shooter::PlayerAvatar& avatar);

  engine::Handle<engine::shooter::PlayerAvatar> avatar_;
  float gap_ = 0;
  // What the texts show, so that they change only when the numbers do.
  std::array<std::int32_t, 6> shown_{-1, -1, -1, -1, -1, -1};
};

}  // namespace game
