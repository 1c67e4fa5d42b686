/*
 * Declares InGameShopPurchase by itself, spelling out its class, field and operation names as
 * strings.
 */
#include "armory/register_in_game_shop.h"

#include "armory/in_game_shop_purchase.h"
#include "platform/engine/component_class.h"
#include "platform/engine/scene_file/field_codec.h"

namespace game {

void registerInGameShopComponents() {
  // The same fields and operations are listed in the class's ENGINE_DESCRIBE block, so a member
  // added or renamed there has to be changed here too.
  engine::ComponentRegistry::instance()
      .declare<InGameShopPurchase>("InGameShopPurchase")
      .field("DollarText", &InGameShopPurchase::DollarText)
      .field("RateText", &InGameShopPurchase::RateText)
      .field("GoldRates", &InGameShopPurchase::GoldRates)
      .field("DollarsGot", &InGameShopPurchase::DollarsGot)
      .field("CoinText", &InGameShopPurchase::CoinText)
      .field("GoldText", &InGameShopPurchase::GoldText)
      .operation("BuyButton", &InGameShopPurchase::BuyButton)
      .operation("VideoForCoins", &InGameShopPurchase::VideoForCoins);
}

}  // namespace game
