#pragma once

#include <string>

#include "frontend/music_handler.h"
#include "services/ad_network_controller.h"
#include "services/ads_controller.h"

namespace game {

// The navigation buttons' calls on the sound player and the ad facade. A player or facade that
// has not registered is skipped, and the navigation goes on without its sound or ad.
inline void playSound(const std::string& name) {
  if (MusicHandler* player = MusicHandler::THIS) {
    player->PlaySound(name);
  }
}

inline void requestInterstitial() {
  if (AdsController* ads = AdsController::THIS) {
    ads->ShowInterstitialAd();
  }
}

inline void requestRewardedVideo() {
  if (AdsController* ads = AdsController::THIS) {
    ads->ShowRewardedAD();
  }
}

}  // namespace game
