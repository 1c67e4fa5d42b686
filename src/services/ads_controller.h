#pragma once

#include <string>

#include "common/game_requests.h"
#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/ui/sprite.h"

namespace game {

// The screens' one way to ask for full-screen ads, and the rating, share and store-link actions.
// Each scene that places ads has its own; the latest to start is the one in THIS.
class AdsController : public engine::Component, public AdPlacer {
 public:
  ENGINE_CLASS(AdsController);
  static inline AdsController* THIS = nullptr;

  // The game's icon, attached to shares.
  engine::SpriteRef Icon;

  void Start() override;
  void OnDestroy() override;

  void ShowInterstitialAd() override;
  void ShowRewardedAD() override;
  bool VideoAdCheck();

  void RateUS();
  void ShareUS();
  void PrivacyPolicy();
  void BrackwaterButton();
  void GamesClick(const std::string& GameName);
};

}  // namespace game
