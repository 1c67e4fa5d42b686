#pragma once

#include <array>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/text.h"

namespace game {

// The armory's purchases: the price list of the seven guns and three consumables, the
// confirmation panel and the warning dialog. It also keeps PurchaseNumber, the store entry on
// show, on which the buy button and the upgrade buttons act.
class StorePurchasingScript : public engine::Component {
 public:
  ENGINE_CLASS(StorePurchasingScript);
  static constexpr int kStoreEntries = 10;

  static inline StorePurchasingScript* THIS = nullptr;

  // Coins by store index; 0 means owned.
  std::array<int, kStoreEntries> GunsPrice{};
  engine::Handle<engine::GameObject> PurchasePanel;
  int PurchaseNumber = 0;
  engine::Handle<engine::Text> PurchaseText;
  engine::Handle<engine::Text> WarningText;
  engine::Handle<engine::GameObject> WarningDialog;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Guns 2 to 6 whose stored flag is set cost nothing from now on.
  void CheckOwnedGuns();
  // Makes `GunNumber` the entry on show and gives its price label: "OWNED" or the price.
  std::string ReturnPrice(int GunNumber);
  void PurchasePanelClick();
  void PurchaseClick();
  void GunsPurchase(int GunNumber);
  // Takes the entry's price when the coins suffice (coins equal to the price do); false when they
  // do not or the new balance could not be stored.
  bool MakePurchase(int GunNumber);
  void WarningPanelClose();

 private:
  bool validEntry(int GunNumber, const char* operation) const;
  // Takes the price and gives the entry in one stored change; false when it could not be saved.
  bool buy(int GunNumber);
};

}  // namespace game
