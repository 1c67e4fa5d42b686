#pragma once

#include <string>

#include "platform/engine/object_table.h"
#include "platform/engine/ui/text.h"

// The calls every screen makes on the sound player and the ad facade, and on its own labels. The
// player and the facade live in modules above the screens that call them, so they register here
// when they start; a request while none is registered is skipped and the screen goes on without
// its sound or ad.
namespace game {

class SoundPlayer {
 public:
  virtual void PlaySound(const std::string& AudioType) = 0;

 protected:
  ~SoundPlayer() = default;
};

class AdPlacer {
 public:
  virtual void ShowInterstitialAd() = 0;
  virtual void ShowRewardedAD() = 0;

 protected:
  ~AdPlacer() = default;
};

// The latest to register is the one used; withdrawing one that has been replaced changes nothing.
void registerSoundPlayer(SoundPlayer& player);
void withdrawSoundPlayer(const SoundPlayer& player);
void registerAdPlacer(AdPlacer& placer);
void withdrawAdPlacer(const AdPlacer& placer);

void playSound(const std::string& name);
void requestInterstitial();
void requestRewardedVideo();

// A label the scene left empty is skipped.
void setText(const engine::Handle<engine::Text>& label, const std::string& value);

}  // namespace game
