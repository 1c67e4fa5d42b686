/*
 * Forwards requests to whichever sound player and ad placer are registered at the moment. The two
 * pointers do not own their objects, so a registrant has to withdraw before it is destroyed, or
 * the next request would go through a dangling pointer.
 */
#include "common/game_requests.h"

namespace game {
namespace {

SoundPlayer* soundPlayer = nullptr;
AdPlacer* adPlacer = nullptr;

}  // namespace

void registerSoundPlayer(SoundPlayer& player) {
  soundPlayer = &player;
}

void withdrawSoundPlayer(const SoundPlayer& player) {
  if (soundPlayer == &player) {
    soundPlayer = nullptr;
  }
}

void registerAdPlacer(AdPlacer& placer) {
  adPlacer = &placer;
}

void withdrawAdPlacer(const AdPlacer& placer) {
  if (adPlacer == &placer) {
    adPlacer = nullptr;
  }
}

void playSound(const std::string& name) {
  if (soundPlayer != nullptr) {
    soundPlayer->PlaySound(name);
  }
}

void requestInterstitial() {
  if (adPlacer != nullptr) {
    adPlacer->ShowInterstitialAd();
  }
}

void requestRewardedVideo() {
  if (adPlacer != nullptr) {
    adPlacer->ShowRewardedAD();
  }
}

void setText(const engine::Handle<engine::Text>& label, const std::string& value) {
  if (engine::Text* text = label.get()) {
    text->setText(value);
  }
}

}  // namespace game
