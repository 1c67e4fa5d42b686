/*
 * Fills the result panel from the static kill count and the player's shot statistics. On a passed
 * level OnEnable sets the sliders and calls TotalCalculations, which works out each reward through
 * SetAccuracy and TotalAccuracy and keeps the sum in total. Coins are stored only when
 * ContinueButton runs, whereas a gold is stored as soon as the panel is worked out. Sums are made
 * in 64 bits and then clamped to 32.
 */
#include "campaign/level_completion.h"

#include <algorithm>
#include <limits>
#include <string>

#include "campaign/enemey_counter.h"
#include "common/game_requests.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "state/game_variables.h"

namespace game {

ENGINE_DESCRIBE(LevelCompletion) {
  c.field(ENGINE_MEMBER(Kills))
      .field(ENGINE_MEMBER(Objectives))
      .field(ENGINE_MEMBER(Headshots))
      .field(ENGINE_MEMBER(Accuacy))
      .field(ENGINE_MEMBER(KillsCoins))
      .field(ENGINE_MEMBER(ObjectivesCoins))
      .field(ENGINE_MEMBER(HeadshotsCoins))
      .field(ENGINE_MEMBER(AccuracyCoins))
      .field(ENGINE_MEMBER(TotalCoins))
      .field(ENGINE_MEMBER(Pass))
      .field(ENGINE_MEMBER(GoldIcon))
      .field(ENGINE_MEMBER(AccuracyText))
      .operation(ENGINE_MEMBER(ContinueButton))
      .operation(ENGINE_MEMBER(SetAccuracy));
}
namespace {

void setValue(const engine::Handle<engine::Slider>& slider, float value) {
  if (engine::Slider* bar = slider.get()) {
    bar->setValue(value);
  }
}

// Stored currencies are 32-bit: a sum past the limit stays at the limit.
std::int32_t saturated(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void LevelCompletion::OnEnable() {
  // Each showing may be credited once, so the guard is lifted here.
  credited_ = false;
  const int kills = EnemeyCounter::enemykilled;
  const int heads = PlayerStats::headShots;
  if (Pass) {
    setValue(Kills, 1);
    setValue(Objectives, 1);
    setValue(Headshots, kills == 0 ? 0.0f : static_cast<float>(heads) / static_cast<float>(kills));
    setValue(Accuacy, static_cast<float>(TotalAccuracy()));
    setText(TotalCoins, std::to_string(TotalCalculations()));
  } else {
    // The failed panel shows fixed bars and does not work out a total. Where Pass stays false,
    // total keeps its initial 0 and ContinueButton adds nothing.
    setValue(Kills, 0.5f);
    setValue(Objectives, 0.5f);
    setValue(Headshots, kills == 0 ? 0.0f : static_cast<float>(heads / kills));
    setValue(Accuacy, 50);
    setText(TotalCoins, "Failed");
  }
}

int LevelCompletion::TotalAccuracy() const {
  // (k / s + h / k) × 100 / 2, each ratio 0 when its divisor is 0. Worked in whole numbers, so
  // a ratio such as 10/20 + 5/10 is exactly 50 and never truncates to 49.
  const std::int64_t k = EnemeyCounter::enemykilled;
  const std::int64_t s = PlayerStats::GunAmmoUsed;
  const std::int64_t h = PlayerStats::headShots;
  if (k == 0) {
    return 0;
  }
  // Both ratios are put over the common divisor s x k, and x 100 / 2 becomes x 50. With 8 kills,
  // 10 shots and 4 head shots: (64 + 40) x 50 / 80 = 65. With no shots the first ratio drops out,
  // leaving h x 50 / k.
  const std::int64_t value = s == 0 ? h * 50 / k : (k * k + h * s) * 50 / (s * k);
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

std::int32_t LevelCompletion::TotalCalculations() {
  KillsEarns = saturated(std::int64_t{EnemeyCounter::enemykilled} * 100);
  ObjectiveEarns = saturated(std::int64_t{EnemeyCounter::enemykilled} * 20);
  HeadshotsEarns = saturated(std::int64_t{PlayerStats::headShots} * 200);
  // Must come before the accuracy text and the sum, as it sets AccuracyEarns. For 8 kills, 4 head
  // shots and 65 accuracy the total is 800 + 160 + 800 + 1000 = 2760.
  SetAccuracy();
  setText(KillsCoins, std::to_string(KillsEarns));
  setText(ObjectivesCoins, std::to_string(ObjectiveEarns));
  setText(HeadshotsCoins, std::to_string(HeadshotsEarns));
  setText(AccuracyCoins, std::to_string(AccuracyEarns));
  total = saturated(std::int64_t{KillsEarns} + ObjectiveEarns + HeadshotsEarns + AccuracyEarns);
  return total;
}

// Picks the reward by band, each upper bound included: 50 pays 0, 51 pays 500, 65 pays 1000 and 80
// pays 1500. Above 80 a passed panel earns a gold.
void LevelCompletion::SetAccuracy() {
  const int accuracy = TotalAccuracy();
  if (accuracy <= 50) {
    AccuracyEarns = 0;
  } else if (accuracy <= 60) {
    AccuracyEarns = 500;
  } else if (accuracy <= 70) {
    AccuracyEarns = 1000;
  } else if (accuracy <= 80) {
    AccuracyEarns = 1500;
  } else if (Pass) {
    AccuracyEarns = 1;
    setText(AccuracyText, "Gold");
    if (engine::GameObject* icon = GoldIcon.get()) {
      icon->setActive(true);
    }
    // Each call that gets here adds a gold, so working out the panel is not a pure calculation:
    // calling it again pays again.
    GameVariables::Gold = saturated(std::int64_t{GameVariables::Gold} + 1);
  } else {
    AccuracyEarns = 0;
  }
}

void LevelCompletion::ContinueButton() {
  // A second press on the same panel would pay the level twice.
  if (credited_) {
    return;
  }
  credited_ = true;
  GameVariables::Coins = saturated(std::int64_t{GameVariables::Coins} + total);
}

}  // namespace game
