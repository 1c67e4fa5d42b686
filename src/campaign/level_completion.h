#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"

namespace game {

// The result panel of a level: turns the level's kills, head shots and accuracy into coins and,
// for top accuracy, one gold. The passed and the failed panel are two of these.
class LevelCompletion : public engine::Component {
 public:
  ENGINE_CLASS(LevelCompletion);
  engine::Handle<engine::Slider> Kills;
  engine::Handle<engine::Slider> Objectives;
  engine::Handle<engine::Slider> Headshots;
  engine::Handle<engine::Slider> Accuacy;
  engine::Handle<engine::Text> KillsCoins;
  engine::Handle<engine::Text> ObjectivesCoins;
  engine::Handle<engine::Text> HeadshotsCoins;
  engine::Handle<engine::Text> AccuracyCoins;
  engine::Handle<engine::Text> TotalCoins;
  bool Pass = false;
  engine::Handle<engine::GameObject> GoldIcon;
  engine::Handle<engine::Text> AccuracyText;

  std::int32_t KillsEarns = 0;
  std::int32_t ObjectiveEarns = 0;
  std::int32_t HeadshotsEarns = 0;
  std::int32_t AccuracyEarns = 0;
  std::int32_t total = 0;

  void OnEnable() override;
  // Credits the panel's total to the stored coins, once per showing of the panel.
  void ContinueButton();
  int TotalAccuracy() const;
  std::int32_t TotalCalculations();
  void SetAccuracy();

 private:
  bool credited_ = false;
};

}  // namespace game
