/*
 * Trades gold for coins in the main menu. An offer is an index shared by parallel lists:
 * GoldRates[k] is what it costs and DollarsGot[k] what it yields, while DollarText[k] and
 * RateText[k] label it. BuyButton checks the offer and the balance, lets exchange store both
 * balances together, and reports the outcome through UIManager's warning panel.
 */
#include "armory/in_game_shop_purchase.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "common/game_requests.h"
#include "frontend/ui_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "state/game_variables.h"

namespace game {
namespace {

// Bounds the labelling in Start; BuyButton goes by the lengths of the lists instead.
constexpr std::size_t kOffers = 6;

// Only fills in the texts; showMessage opens the panel. Without a UIManager both do nothing, and
// the exchange itself still goes ahead.
void setMessage(const char* body, const char* heading) {
  if (UIManager* menu = UIManager::THIS) {
    setText(menu->WarningText, body);
    setText(menu->WarningMsg, heading);
  }
}

void showMessage() {
  UIManager* menu = UIManager::THIS;
  if (engine::GameObject* panel = menu != nullptr ? menu->Warning.get() : nullptr) {
    panel->setActive(true);
  }
}

constexpr const char* kNotSaved =
    "The game could not save this exchange, so your gold was not spent. Check that there is free "
    "disk space and try again";

// Sums in 64 bits and stops at the ends of the stored 32-bit range: a huge balance never wraps
// to a negative one.
std::int32_t saturated(std::int64_t value) {
  // For example, 2147483000 coins plus 1000 would exceed the 32-bit maximum and is stored as
  // 2147483647.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void InGameShopPurchase::Start() {
  for (std::size_t k = 0; k < kOffers; ++k) {
    // Both lists are checked, so an offer with a label but no amount is skipped rather than read
    // past the end.
    if (k < DollarText.size() && k < DollarsGot.size()) {
      setText(DollarText[k], "Get " + std::to_string(DollarsGot[k]) + " Dollars");
    }
  }
  for (std::size_t k = 0; k < kOffers; ++k) {
    if (k < RateText.size() && k < GoldRates.size()) {
      setText(RateText[k], std::to_string(GoldRates[k]) + " Gold Coins");
    }
  }
  if (DollarText.size() < kOffers || DollarsGot.size() < kOffers || RateText.size() < kOffers ||
      GoldRates.size() < kOffers) {
    engine::Log::warning(
        "InGameShopPurchase: fewer than six offers set; the missing ones stay "
        "unlabelled");
  }
}

void InGameShopPurchase::BuyButton(int ButtonNumber) {
  const auto offer = static_cast<std::size_t>(ButtonNumber);
  // A negative number turns into a huge index in the cast, so the sign is tested on the original
  // value.
  if (ButtonNumber < 0 || offer >= GoldRates.size() || offer >= DollarsGot.size()) {
    engine::Log::warning("InGameShopPurchase: no offer " + std::to_string(ButtonNumber));
    return;
  }
  const int cost = GoldRates[offer];
  // Gold equal to the cost is enough.
  if (GameVariables::Gold < cost) {
    setMessage("You do not have sufficient Coins to make this purchase", "Warning");
    showMessage();
    playSound("Warning");
  } else if (exchange(cost, DollarsGot[offer])) {
    setMessage("Purchase Successful", "Message");
    playSound("Purchase");
    showMessage();
  } else {
    setMessage(kNotSaved, "Warning");
    showMessage();
    playSound("Warning");
  }
  // Runs after success and failure alike, so the texts show the balances as they now stand.
  showBalances();
}

void InGameShopPurchase::OnEnable() {
  showBalances();
}

bool InGameShopPurchase::exchange(int gold, int coins) {
  StoredChanges changes;
  // Widened to 64 bits before the subtraction; widening the result would come too late to prevent
  // an overflow.
  GameVariables::Gold.set(saturated(std::int64_t{GameVariables::Gold.get()} - gold));
  GameVariables::Coins.set(saturated(std::int64_t{GameVariables::Coins.get()} + coins));
  return changes.commit();
}

void InGameShopPurchase::showBalances() {
  setText(CoinText, std::to_string(GameVariables::Coins.get()));
  setText(GoldText, std::to_string(GameVariables::Gold.get()));
}

void InGameShopPurchase::VideoForCoins() {}

ENGINE_DESCRIBE(InGameShopPurchase) {
  c.field(ENGINE_MEMBER(DollarText))
      .field(ENGINE_MEMBER(RateText))
      .field(ENGINE_MEMBER(GoldRates))
      .field(ENGINE_MEMBER(DollarsGot))
      .field(ENGINE_MEMBER(CoinText))
      .field(ENGINE_MEMBER(GoldText))
      .operation(ENGINE_MEMBER(BuyButton))
      .operation(ENGINE_MEMBER(VideoForCoins));
}

}  // namespace game
