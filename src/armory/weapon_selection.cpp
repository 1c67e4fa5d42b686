/*
 * Runs the armory page: it draws the gun or consumable on show and passes the shown gun on to the
 * mission. CurrentGunNumber holds the page; the paging buttons and the guns tab change it first
 * and then call GunsSwitch, which draws through showGunPage. Price labels come from
 * StorePurchasingScript, stat bars from the FileHandling catalogue and counts from GameVariables.
 * Start registers the screen in THIS and OnDestroy withdraws it.
 */
#include "armory/weapon_selection.h"

#include <cstddef>

#include "armory/file_handling.h"
#include "armory/guns_update_handler.h"
#include "armory/scene_refs.h"
#include "armory/store_purchasing_script.h"
#include "armory/text_file_data_codec.h"
#include "campaign/start_game_rule.h"
#include "common/game_requests.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "state/game_variables.h"

namespace game {
namespace {

// Full-bar values of the four stat bars.
constexpr float kDamageBarFull = 60;
constexpr float kRangeBarFull = 200;
constexpr float kAmmoBarFull = 200;
constexpr float kClipBarFull = 50;

// Must stay equal to the label ReturnPrice gives for an owned entry, since showGunPage recognises
// ownership by comparing the two strings.
constexpr const char* kOwned = "OWNED";

// The count carried of a consumable by its store index.
int itemCount(int storeIndex) {
  switch (storeIndex) {
    case WeaponSelection::kHealthKit:
      return GameVariables::HealthKit;
    case WeaponSelection::kGranade:
      return GameVariables::Granade;
    // Catches any other index as well as kVission, so callers must make sure that the index is a
    // consumable.
    default:
      return GameVariables::Vission;
  }
}

bool isItem(int storeIndex) {
  return storeIndex >= WeaponSelection::kHealthKit && storeIndex <= WeaponSelection::kVission;
}

void setBar(const engine::Handle<engine::Slider>& bar, float value, float full) {
  if (engine::Slider* slider = bar.get()) {
    // The bar gets a fraction of its full value: a damage of 30 against 60 gives 0.5.
    slider->setValue(value / full);
  }
}

// Asking for a label is not a plain read: ReturnPrice also makes the entry the one that purchases
// and upgrades act on. Without a store the label is empty, which showGunPage treats as not owned.
std::string priceLabel(int storeIndex) {
  StorePurchasingScript* store = StorePurchasingScript::THIS;
  return store != nullptr ? store->ReturnPrice(storeIndex) : std::string();
}

}  // namespace

void WeaponSelection::Start() {
  // The flag is used up here, so it affects one visit only. The continue button is switched off as
  // an object; the rest of this class changes only whether it is interactable, so it does not come
  // back during that visit.
  if (GameVariables::HomeCheck) {
    GameVariables::HomeCheck = false;
    armory::setObjectActive(ContinueButton, false);
  }
  THIS = this;
  engine::reportUnsetReferences(*this);
  showCurrency();
  for (const auto& arrow : Arrows) {
    armory::setActive(arrow, true);
  }
  armory::setActive(Description, true);
  armory::setActive(Quantity, false);
  CurrentGunNumber = 0;
  GunsSwitch(0);
}

void WeaponSelection::OnDestroy() {
  // Only the registered instance clears the pointer, so destroying an older screen late does not
  // remove a newer one that has already started.
  if (THIS == this) {
    THIS = nullptr;
  }
}

// Hides the other six models and draws the page of Number. It does not set CurrentGunNumber, and a
// number outside 0 to 6 hides all the models without drawing a page.
void WeaponSelection::GunsSwitch(int Number) {
  for (int i = 0; i < kGunCount; ++i) {
    if (i != Number) {
      armory::setActive(Guns[static_cast<std::size_t>(i)], false);
    } else {
      showGunPage(Number);
    }
  }
}

void WeaponSelection::showGunPage(int Number) {
  const auto gun = static_cast<std::size_t>(Number);
  const std::string label = priceLabel(Number);
  // An owned gun closes the buy button and may open the continue button; an unowned one does the
  // reverse. The continue test reads CurrentGunNumber, not Number, so callers that change the page
  // must set the field before drawing.
  if (label == kOwned) {
    setText(GunPurchasePrice, label);
    armory::setInteractable(GunPriceButton, false);
    // The pistol alone cannot be taken into a mission from here.
    armory::setInteractable(ContinueButton, CurrentGunNumber != 0);
  } else {
    armory::setInteractable(ContinueButton, false);
    armory::setInteractable(GunPriceButton, true);
    setText(GunPurchasePrice, label);
  }
  if (const FileHandling* catalogue = FileHandling::THIS) {
    using Row = TextFileData::RowData;
    const auto& row = catalogue->GunsDetails.FileNumber[gun].DataSet;
    setBar(DemageRateSlider, row[Row::kDamage], kDamageBarFull);
    setBar(RangeSlider, row[Row::kRange], kRangeBarFull);
    setBar(ClipSizeSlider, row[Row::kAmmunition], kAmmoBarFull);
    setBar(MaxAmmoSlider, row[Row::kClipSize], kClipBarFull);
  }
  setText(WeaponName, GunsName[gun]);
  setText(WeaponDescription, GunsDetails[gun]);
  armory::setActive(Guns[gun], true);
  // Comes after priceLabel, which has by then made this gun the store's entry on show.
  if (GunsUpdateHandler* upgrades = GunsUpdateHandler::THIS) {
    upgrades->UpdateCheck();
  }
  engine::Log::info("UpdateDone");
}

void WeaponSelection::nextButton() {
  playSound("Click");
  // Wraps from gun 6 to gun 0, and a stored number outside the range also leads back to 0.
  const bool last = CurrentGunNumber < 0 || CurrentGunNumber >= kGunCount - 1;
  CurrentGunNumber = last ? 0 : CurrentGunNumber + 1;
  GunsSwitch(CurrentGunNumber);
}

void WeaponSelection::PrevButton() {
  playSound("Click");
  // Wraps from gun 0 to gun 6; a number outside the range also gives 6.
  const bool first = CurrentGunNumber <= 0 || CurrentGunNumber >= kGunCount;
  CurrentGunNumber = first ? kGunCount - 1 : CurrentGunNumber - 1;
  GunsSwitch(CurrentGunNumber);
}

void WeaponSelection::SwitchPanel(int WeaponType) {
  playSound("Click");
  // Checked before anything is touched, because the number is turned into a store index below and
  // a wrong one would reach past the name and detail arrays.
  if (WeaponType < 1 || WeaponType > static_cast<int>(Types.size())) {
    engine::Log::error("SwitchPanel: no tab " + std::to_string(WeaponType) +
                       " (the tabs are 1 to 4); the page stays");
    return;
  }
  if (WeaponType == 1) {
    // A consumable tab may have hidden the buy button at the carry limit, so the guns tab has to
    // bring it back.
    armory::setObjectActive(GunPriceButton, true);
    for (const auto& arrow : Arrows) {
      armory::setActive(arrow, true);
    }
    armory::setActive(Description, true);
    armory::setActive(Quantity, false);
    CurrentGunNumber = 0;
    GunsSwitch(0);
  } else {
    // Tabs 2, 3 and 4 become store indexes 7, 8 and 9.
    const int item = WeaponType + 5;
    const auto entry = static_cast<std::size_t>(item);
    armory::setInteractable(ContinueButton, false);
    for (const auto& arrow : Arrows) {
      armory::setActive(arrow, false);
    }
    const int count = itemCount(item);
    setText(ItemQuantity, std::to_string(count));
    armory::setActive(Description, false);
    armory::setActive(Quantity, true);
    setText(WeaponName, GunsName[entry]);
    setText(WeaponDescription, GunsDetails[entry]);
    setText(GunPurchasePrice, priceLabel(item));
    armory::setInteractable(GunPriceButton, true);
    // With 3 carried the button is still shown; with 4 it disappears.
    armory::setObjectActive(GunPriceButton, count < kCarryLimit);
  }
  // Types counts from 0 and WeaponType from 1, so tab 3 activates Types[2] and turns the others
  // off.
  for (std::size_t tab = 0; tab < Types.size(); ++tab) {
    armory::setActive(Types[tab], static_cast<int>(tab) == WeaponType - 1);
  }
}

// A consumable needs only its count and button refreshed, while a gun is redrawn whole because its
// price, bars and upgrades may all have changed. Any other index still refreshes the currency
// texts. CurrentGunNumber stays as it is.
void WeaponSelection::UpdateStats(int num) {
  engine::Log::info("updating");
  if (isItem(num)) {
    const int count = itemCount(num);
    armory::setObjectActive(GunPriceButton, count < kCarryLimit);
    setText(ItemQuantity, std::to_string(count));
  } else if (num >= 0 && num < kGunCount) {
    GunsSwitch(num);
  }
  showCurrency();
}

void WeaponSelection::StartGame() {
  engine::Log::info("You Go Now");
  if (FileHandling* catalogue = FileHandling::THIS) {
    // At most one flag ends up set, and earlier choices are cleared. Gun 0 is skipped because
    // WeaponSpecs applies the pistol without looking at its flag. The flags are written before the
    // level starts, since WeaponSpecs reads them there.
    for (int gun = 1; gun < kGunCount; ++gun) {
      catalogue->ActiveWeapons[static_cast<std::size_t>(gun)] = gun == CurrentGunNumber;
    }
  }
  StartGameRule::startChosenLevel();
}

void WeaponSelection::showCurrency() {
  setText(GoldText, std::to_string(GameVariables::Gold.get()));
  setText(CoinText, std::to_string(GameVariables::Coins.get()));
}

ENGINE_DESCRIBE(WeaponSelection) {
  c.field(ENGINE_MEMBER(Types))
      .field(ENGINE_MEMBER(Description))
      .field(ENGINE_MEMBER(Quantity))
      .field(ENGINE_MEMBER(Arrows))
      .field(ENGINE_MEMBER(DemageRateSlider))
      .field(ENGINE_MEMBER(RangeSlider))
      .field(ENGINE_MEMBER(ClipSizeSlider))
      .field(ENGINE_MEMBER(MaxAmmoSlider))
      .field(ENGINE_MEMBER(WeaponDescription))
      .field(ENGINE_MEMBER(WeaponName))
      .field(ENGINE_MEMBER(Guns))
      .field(ENGINE_MEMBER(ItemQuantity))
      .field(ENGINE_MEMBER(GunsDetails))
      .field(ENGINE_MEMBER(GunsName))
      .field(ENGINE_MEMBER(GoldText))
      .field(ENGINE_MEMBER(CoinText))
      .field(ENGINE_MEMBER(GunPurchasePrice))
      .field(ENGINE_MEMBER(GunPriceButton))
      .field(ENGINE_MEMBER(CurrentGunNumber))
      .field(ENGINE_MEMBER(ContinueButton))
      .operation(ENGINE_MEMBER(GunsSwitch))
      .operation(ENGINE_MEMBER(nextButton))
      .operation(ENGINE_MEMBER(PrevButton))
      .operation(ENGINE_MEMBER(SwitchPanel))
      .operation(ENGINE_MEMBER(UpdateStats))
      .operation(ENGINE_MEMBER(StartGame));
}

}  // namespace game
