#pragma once

#include <array>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"

namespace game {

// The armory screen: one gun at a time with its stat bars, name, description and price, paging,
// the three consumable tabs, and the start of the mission with the gun on show.
class WeaponSelection : public engine::Component {
 public:
  ENGINE_CLASS(WeaponSelection);
  static constexpr int kGunCount = 7;
  static constexpr int kStoreEntries = 10;
  // Store indexes of the consumables.
  static constexpr int kHealthKit = 7;
  static constexpr int kGranade = 8;
  static constexpr int kVission = 9;
  // A consumable's buy button is offered while fewer than this many are carried.
  static constexpr int kCarryLimit = 4;

  static inline WeaponSelection* THIS = nullptr;

  // Tab panels: guns, health kits, grenades, vision.
  std::array<engine::Handle<engine::GameObject>, 4> Types;
  engine::Handle<engine::GameObject> Description;
  engine::Handle<engine::GameObject> Quantity;
  std::array<engine::Handle<engine::GameObject>, 2> Arrows;
  engine::Handle<engine::Slider> DemageRateSlider;
  engine::Handle<engine::Slider> RangeSlider;
  // Shows the ammunition value.
  engine::Handle<engine::Slider> ClipSizeSlider;
  // Shows the clip size.
  engine::Handle<engine::Slider> MaxAmmoSlider;
  engine::Handle<engine::Text> WeaponDescription;
  engine::Handle<engine::Text> WeaponName;
  // The gun models on display, index = gun number.
  std::array<engine::Handle<engine::GameObject>, kGunCount> Guns;
  engine::Handle<engine::Text> ItemQuantity;
  // Index = store index: guns 0 to 6, then health kit, grenade, vision.
  std::array<std::string, kStoreEntries> GunsDetails;
  std::array<std::string, kStoreEntries> GunsName;
  engine::Handle<engine::Text> GoldText;
  engine::Handle<engine::Text> CoinText;
  engine::Handle<engine::Text> GunPurchasePrice;
  engine::Handle<engine::Button> GunPriceButton;
  int CurrentGunNumber = 0;
  engine::Handle<engine::Button> ContinueButton;

  void Start() override;
  void OnDestroy() override;

  void GunsSwitch(int Number);
  void nextButton();
  void PrevButton();
  // 1 guns, 2 health kits, 3 grenades, 4 vision.
  void SwitchPanel(int WeaponType);
  // Refreshes the page of store index `num` and the gold and coin texts.
  void UpdateStats(int num);
  // Carries the gun on show into the mission of the chosen level and loads it.
  void StartGame();

 private:
  void showCurrency();
  void showGunPage(int Number);
};

}  // namespace game
