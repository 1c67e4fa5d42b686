/*
 * Runs the store: it remembers the entry on show, asks for confirmation and sells guns and
 * consumables for coins. ReturnPrice sets PurchaseNumber, which the confirmation, PurchaseClick
 * and GunsUpdateHandler then use. GunsPurchase checks entry, coins and carrying limit before buy
 * stores the payment together with the goods. An owned gun is marked by a price of 0, which
 * CheckOwnedGuns derives from the stored flags.
 */
#include "armory/store_purchasing_script.h"

#include <cstddef>

#include "armory/scene_refs.h"
#include "armory/text_file_data_codec.h"
#include "armory/weapon_selection.h"
#include "common/game_requests.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "state/game_variables.h"
#include "state/stored_value.h"

namespace game {
namespace {

// Entries 0 and 1 have no ownership flag in this file, so CheckOwnedGuns leaves their prices
// alone.
constexpr int kFirstBoughtGun = 2;
constexpr int kLastGun = 6;
// A consumable can be bought while at most this many are carried.
constexpr int kMostBeforePurchase = 3;

constexpr const char* kNotSaved =
    "'Purchase Failed'\nThe game could not save this purchase, so nothing was charged.\n\n"
    "Check that there is free disk space and try again";

// The stored ownership flag of guns 2 to 6.
const StoredInt& purchaseFlag(int gunNumber) {
  // The default answers for gun 6 but also for any other number, so callers must pass 2 to 6 only.
  switch (gunNumber) {
    case 2:
      return GameVariables::ScarLPuchase;
    case 3:
      return GameVariables::AK74Puchase;
    case 4:
      return GameVariables::AR15Puchase;
    case 5:
      return GameVariables::AK47Purchase;
    default:
      return GameVariables::M4Puchase;
  }
}

struct Consumable {
  // Refers to the stored value itself, so buy can raise the count through it.
  const StoredInt& count;
  const char* limitMessage;
};

// Store indexes 7 to 9.
Consumable consumable(int storeIndex) {
  switch (storeIndex) {
    case WeaponSelection::kHealthKit:
      return {GameVariables::HealthKit,
              "You can not Purchase More Health Kits\n You are Filled Bagage Capacity"};
    case WeaponSelection::kGranade:
      return {GameVariables::Granade,
              "You can not Purchase More Granades\n You are Filled Bagage Capacity"};
    default:
      return {GameVariables::Vission,
              "You can not Purchase More Vissions\n You are Filled Bagage Capacity"};
  }
}

// Expects an index that passed validEntry; the name is empty when there is no selection screen.
std::string displayName(int storeIndex) {
  const WeaponSelection* screen = WeaponSelection::THIS;
  return screen != nullptr ? screen->GunsName[static_cast<std::size_t>(storeIndex)] : std::string();
}

}  // namespace

void StorePurchasingScript::Awake() {
  THIS = this;
  // Done already in Awake, so that owned guns have price 0 before the first ReturnPrice after it.
  CheckOwnedGuns();
}

void StorePurchasingScript::Start() {
  engine::reportUnsetReferences(*this);
}

void StorePurchasingScript::OnDestroy() {
  if (THIS == this) {
    THIS = nullptr;
  }
}

// Logs the calling operation's name on failure, so callers only have to return.
bool StorePurchasingScript::validEntry(int GunNumber, const char* operation) const {
  if (GunNumber >= 0 && GunNumber < kStoreEntries) {
    return true;
  }
  engine::Log::error(std::string(operation) + ": no store entry " + std::to_string(GunNumber) +
                     " (entries are 0 to 9)");
  return false;
}

void StorePurchasingScript::CheckOwnedGuns() {
  for (int gun = kFirstBoughtGun; gun <= kLastGun; ++gun) {
    // The price is overwritten in memory; from then on ReturnPrice gives "OWNED" for this gun.
    if (purchaseFlag(gun) > 0) {
      GunsPrice[static_cast<std::size_t>(gun)] = 0;
    }
  }
}

std::string StorePurchasingScript::ReturnPrice(int GunNumber) {
  // Stored before the check, so even an invalid number becomes the entry on show; the methods that
  // use it later check it again.
  PurchaseNumber = GunNumber;
  if (!validEntry(GunNumber, "ReturnPrice")) {
    return std::string();
  }
  const int price = GunsPrice[static_cast<std::size_t>(GunNumber)];
  return price == 0 ? "OWNED" : std::to_string(price);
}

void StorePurchasingScript::PurchasePanelClick() {
  playSound("PopUpOpen");
  // The panel opens before the entry is checked, so with an invalid entry it appears with its
  // previous text.
  armory::setActive(PurchasePanel, true);
  if (!validEntry(PurchaseNumber, "PurchasePanelClick")) {
    return;
  }
  setText(PurchaseText, "Do You want to Purchase a '" + displayName(PurchaseNumber) + "' for '" +
                            std::to_string(GunsPrice[static_cast<std::size_t>(PurchaseNumber)]) +
                            "' ?\n\n There are always best deals in Store");
}

void StorePurchasingScript::PurchaseClick() {
  GunsPurchase(PurchaseNumber);
}

void StorePurchasingScript::GunsPurchase(int GunNumber) {
  if (!validEntry(GunNumber, "GunsPurchase")) {
    return;
  }
  const int coins = GameVariables::Coins;
  // Coins equal to the price are enough here, unlike in GunsUpdateHandler::buy. This return leaves
  // the purchase panel open behind the warning.
  if (coins < GunsPrice[static_cast<std::size_t>(GunNumber)]) {
    playSound("Warning");
    setText(WarningText, "You Currently have '" + std::to_string(coins) +
                             "'. These coins are not enough for the purchase\n\nYou can "
                             "get more coins from the Shop");
    armory::setActive(WarningDialog, true);
    return;
  }
  const bool isConsumable = GunNumber >= WeaponSelection::kHealthKit;
  // With 3 carried the purchase goes through and makes 4; with 4 it is refused.
  if (isConsumable && consumable(GunNumber).count > kMostBeforePurchase) {
    setText(WarningText, consumable(GunNumber).limitMessage);
    armory::setActive(WarningDialog, true);
    playSound("ReloadSound");
  } else if (buy(GunNumber)) {
    playSound("ReloadSound");
  } else {
    playSound("Warning");
    setText(WarningText, kNotSaved);
    armory::setActive(WarningDialog, true);
  }
  // Turns the price of a gun just bought into 0 before UpdateStats refreshes the screen.
  CheckOwnedGuns();
  if (WeaponSelection* screen = WeaponSelection::THIS) {
    screen->UpdateStats(PurchaseNumber);
  }
  playSound("PopUpClose");
  armory::setActive(PurchasePanel, false);
}

// Buying an owned gun again takes 0 coins and sets its flag to 1 once more.
bool StorePurchasingScript::buy(int GunNumber) {
  // The price and what it buys are stored together or not at all.
  StoredChanges changes;
  if (!MakePurchase(GunNumber)) {
    return false;
  }
  // Consumables have the highest indexes, so they must be tested first; otherwise they would pass
  // the gun test and reach purchaseFlag's default.
  if (GunNumber >= WeaponSelection::kHealthKit) {
    const StoredInt& count = consumable(GunNumber).count;
    count.set(count + 1);
  } else if (GunNumber >= kFirstBoughtGun) {
    purchaseFlag(GunNumber).set(1);
  }
  return changes.commit();
}

bool StorePurchasingScript::MakePurchase(int GunNumber) {
  if (!validEntry(GunNumber, "MakePurchase")) {
    return false;
  }
  const int coins = GameVariables::Coins;
  const int price = GunsPrice[static_cast<std::size_t>(GunNumber)];
  // The balance is written only if it covers the price, and a failed write counts as a failed
  // purchase. The caller's StoredChanges still has to commit it.
  return coins >= price && GameVariables::Coins.set(coins - price);
}

// Closes the purchase panel as well, since the not-enough-coins path leaves it open.
void StorePurchasingScript::WarningPanelClose() {
  playSound("PopUpClose");
  armory::setActive(WarningDialog, false);
  armory::setActive(PurchasePanel, false);
}

ENGINE_DESCRIBE(StorePurchasingScript) {
  c.field(ENGINE_MEMBER(GunsPrice))
      .field(ENGINE_MEMBER(PurchasePanel))
      .field(ENGINE_MEMBER(PurchaseNumber))
      .field(ENGINE_MEMBER(PurchaseText))
      .field(ENGINE_MEMBER(WarningText))
      .field(ENGINE_MEMBER(WarningDialog))
      .operation(ENGINE_MEMBER(CheckOwnedGuns))
      .operation(ENGINE_MEMBER(PurchasePanelClick))
      .operation(ENGINE_MEMBER(PurchaseClick))
      .operation(ENGINE_MEMBER(GunsPurchase))
      .operation(ENGINE_MEMBER(WarningPanelClose));
}

}  // namespace game
