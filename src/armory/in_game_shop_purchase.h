#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/text.h"

namespace game {

// The main menu's exchange of gold for coins: six fixed offers, reported in the menu's message
// panel.
class InGameShopPurchase : public engine::Component {
 public:
  ENGINE_CLASS(InGameShopPurchase);
  std::vector<engine::Handle<engine::Text>> DollarText;
  std::vector<engine::Handle<engine::Text>> RateText;
  std::vector<int> GoldRates;
  std::vector<int> DollarsGot;
  engine::Handle<engine::Text> CoinText;
  engine::Handle<engine::Text> GoldText;

  void Start() override;
  // The balances are shown as soon as the panel opens.
  void OnEnable() override;

  void BuyButton(int ButtonNumber);
  // Left for a video-for-coins button; it grants nothing.
  void VideoForCoins();

 private:
  // Spends the gold and adds the coins in one stored change; false when it could not be saved.
  bool exchange(int gold, int coins);
  void showBalances();
};

}  // namespace game
