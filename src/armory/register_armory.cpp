#include "armory/register_armory.h"

#include "armory/file_handling.h"
#include "armory/gun_clips_pickup_manager.h"
#include "armory/gun_icon_switch.h"
#include "armory/guns_update_handler.h"
#include "armory/store_purchasing_script.h"
#include "armory/text_file_data_codec.h"
#include "armory/weapon_loadout.h"
#include "armory/weapon_selection.h"
#include "platform/engine/component_class.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"

namespace game {

void registerArmoryComponents() {
  auto& registry = engine::ComponentRegistry::instance();

  registry.declare<FileHandling>("FileHandling")
      .field("ActiveWeapons", &FileHandling::ActiveWeapons)
      .field("GunsDetails", &FileHandling::GunsDetails)
      .operation("WriteData", &FileHandling::WriteData);

  registry.declare<GunClipsPickupManager>("GunClipsPickupManager")
      .field("clipsForPickup", &GunClipsPickupManager::clipsForPickup);

  registry.declare<WeaponSpecs>("WeaponSpecs")
      .field("theseWeapons", &WeaponSpecs::theseWeapons)
      .operation("PistolSpecsSet", &WeaponSpecs::PistolSpecsSet);

  registry.declare<GunIconSwitch>("GunIconSwitch")
      .field("Guns", &GunIconSwitch::Guns)
      .field("Icon", &GunIconSwitch::Icon)
      .field("GunIcon", &GunIconSwitch::GunIcon)
      .operation("SwitchWeapon", &GunIconSwitch::SwitchWeapon);

  registry.declare<WeaponSelection>("WeaponSelection")
      .field("Types", &WeaponSelection::Types)
      .field("Description", &WeaponSelection::Description)
      .field("Quantity", &WeaponSelection::Quantity)
      .field("Arrows", &WeaponSelection::Arrows)
      .field("DemageRateSlider", &WeaponSelection::DemageRateSlider)
      .field("RangeSlider", &WeaponSelection::RangeSlider)
      .field("ClipSizeSlider", &WeaponSelection::ClipSizeSlider)
      .field("MaxAmmoSlider", &WeaponSelection::MaxAmmoSlider)
      .field("WeaponDescription", &WeaponSelection::WeaponDescription)
      .field("WeaponName", &WeaponSelection::WeaponName)
      .field("Guns", &WeaponSelection::Guns)
      .field("ItemQuantity", &WeaponSelection::ItemQuantity)
      .field("GunsDetails", &WeaponSelection::GunsDetails)
      .field("GunsName", &WeaponSelection::GunsName)
      .field("GoldText", &WeaponSelection::GoldText)
      .field("CoinText", &WeaponSelection::CoinText)
      .field("GunPurchasePrice", &WeaponSelection::GunPurchasePrice)
      .field("GunPriceButton", &WeaponSelection::GunPriceButton)
      .field("CurrentGunNumber", &WeaponSelection::CurrentGunNumber)
      .field("ContinueButton", &WeaponSelection::ContinueButton)
      .operation("GunsSwitch", &WeaponSelection::GunsSwitch)
      .operation("nextButton", &WeaponSelection::nextButton)
      .operation("PrevButton", &WeaponSelection::PrevButton)
      .operation("SwitchPanel", &WeaponSelection::SwitchPanel)
      .operation("UpdateStats", &WeaponSelection::UpdateStats)
      .operation("StartGame", &WeaponSelection::StartGame);

  registry.declare<StorePurchasingScript>("StorePurchasingScript")
      .field("GunsPrice", &StorePurchasingScript::GunsPrice)
      .field("PurchasePanel", &StorePurchasingScript::PurchasePanel)
      .field("PurchaseNumber", &StorePurchasingScript::PurchaseNumber)
      .field("PurchaseText", &StorePurchasingScript::PurchaseText)
      .field("WarningText", &StorePurchasingScript::WarningText)
      .field("WarningDialog", &StorePurchasingScript::WarningDialog)
      .operation("CheckOwnedGuns", &StorePurchasingScript::CheckOwnedGuns)
      .operation("PurchasePanelClick", &StorePurchasingScript::PurchasePanelClick)
      .operation("PurchaseClick", &StorePurchasingScript::PurchaseClick)
      .operation("GunsPurchase", &StorePurchasingScript::GunsPurchase)
      .operation("WarningPanelClose", &StorePurchasingScript::WarningPanelClose);

  registry.declare<GunsUpdateHandler>("GunsUpdateHandler")
      .field("DemageButton", &GunsUpdateHandler::DemageButton)
      .field("RangeButton", &GunsUpdateHandler::RangeButton)
      .field("ClipSize", &GunsUpdateHandler::ClipSize)
      .field("MaxAmmo", &GunsUpdateHandler::MaxAmmo)
      .field("DemagePistol", &GunsUpdateHandler::DemagePistol)
      .field("DemagePistolInc", &GunsUpdateHandler::DemagePistolInc)
      .field("RangePistol", &GunsUpdateHandler::RangePistol)
      .field("RangePistolInc", &GunsUpdateHandler::RangePistolInc)
      .field("ClipSizePistol", &GunsUpdateHandler::ClipSizePistol)
      .field("ClipSizePistolInc", &GunsUpdateHandler::ClipSizePistolInc)
      .field("MaxAmmoPistol", &GunsUpdateHandler::MaxAmmoPistol)
      .field("MaxAmmoPistolInc", &GunsUpdateHandler::MaxAmmoPistolInc)
      .field("DemageMP5", &GunsUpdateHandler::DemageMP5)
      .field("DemageMP5Inc", &GunsUpdateHandler::DemageMP5Inc)
      .field("RangeMP5", &GunsUpdateHandler::RangeMP5)
      .field("RangeMP5Inc", &GunsUpdateHandler::RangeMP5Inc)
      .field("ClipSizeMP5", &GunsUpdateHandler::ClipSizeMP5)
      .field("ClipSizeMP5Inc", &GunsUpdateHandler::ClipSizeMP5Inc)
      .field("MaxAmmoMP5", &GunsUpdateHandler::MaxAmmoMP5)
      .field("MaxAmmoMP5Inc", &GunsUpdateHandler::MaxAmmoMP5Inc)
      .field("DemageScarl", &GunsUpdateHandler::DemageScarl)
      .field("DemageScarlInc", &GunsUpdateHandler::DemageScarlInc)
      .field("RangeScarl", &GunsUpdateHandler::RangeScarl)
      .field("RangeScarlInc", &GunsUpdateHandler::RangeScarlInc)
      .field("ClipSizeScarl", &GunsUpdateHandler::ClipSizeScarl)
      .field("ClipSizeScarlInc", &GunsUpdateHandler::ClipSizeScarlInc)
      .field("MaxAmmoScarl", &GunsUpdateHandler::MaxAmmoScarl)
      .field("MaxAmmoScarlInc", &GunsUpdateHandler::MaxAmmoScarlInc)
      .field("DemageAK74", &GunsUpdateHandler::DemageAK74)
      .field("DemageAK74Inc", &GunsUpdateHandler::DemageAK74Inc)
      .field("RangeAK74", &GunsUpdateHandler::RangeAK74)
      .field("RangeAK74Inc", &GunsUpdateHandler::RangeAK74Inc)
      .field("ClipSizeAK74", &GunsUpdateHandler::ClipSizeAK74)
      .field("ClipSizeAK74Inc", &GunsUpdateHandler::ClipSizeAK74Inc)
      .field("MaxAmmoAK74", &GunsUpdateHandler::MaxAmmoAK74)
      .field("MaxAmmoAK74Inc", &GunsUpdateHandler::MaxAmmoAK74Inc)
      .field("DemageAR15", &GunsUpdateHandler::DemageAR15)
      .field("DemageAR15Inc", &GunsUpdateHandler::DemageAR15Inc)
      .field("RangeAR15", &GunsUpdateHandler::RangeAR15)
      .field("RangeAR15Inc", &GunsUpdateHandler::RangeAR15Inc)
      .field("ClipSizeAR15", &GunsUpdateHandler::ClipSizeAR15)
      .field("ClipSizeAR15Inc", &GunsUpdateHandler::ClipSizeAR15Inc)
      .field("MaxAmmoAR15", &GunsUpdateHandler::MaxAmmoAR15)
      .field("MaxAmmoAR15Inc", &GunsUpdateHandler::MaxAmmoAR15Inc)
      .field("DemageAK47", &GunsUpdateHandler::DemageAK47)
      .field("DemageAK47Inc", &GunsUpdateHandler::DemageAK47Inc)
      .field("RangeAK47", &GunsUpdateHandler::RangeAK47)
      .field("RangeAK47Inc", &GunsUpdateHandler::RangeAK47Inc)
      .field("ClipSizeAK47", &GunsUpdateHandler::ClipSizeAK47)
      .field("ClipSizeAK47Inc", &GunsUpdateHandler::ClipSizeAK47Inc)
      .field("MaxAmmoAK47", &GunsUpdateHandler::MaxAmmoAK47)
      .field("MaxAmmoAK47Inc", &GunsUpdateHandler::MaxAmmoAK47Inc)
      .field("DemageM5", &GunsUpdateHandler::DemageM5)
      .field("DemageM5Inc", &GunsUpdateHandler::DemageM5Inc)
      .field("RangeM5", &GunsUpdateHandler::RangeM5)
      .field("RangeM5Inc", &GunsUpdateHandler::RangeM5Inc)
      .field("ClipSizeM5", &GunsUpdateHandler::ClipSizeM5)
      .field("ClipSizeM5Inc", &GunsUpdateHandler::ClipSizeM5Inc)
      .field("MaxAmmoM5", &GunsUpdateHandler::MaxAmmoM5)
      .field("MaxAmmoM5Inc", &GunsUpdateHandler::MaxAmmoM5Inc)
      .field("WarningPanel", &GunsUpdateHandler::WarningPanel)
      .field("WarningText", &GunsUpdateHandler::WarningText)
      .operation("UpdateCheck", &GunsUpdateHandler::UpdateCheck)
      .operation("EnableButtons", &GunsUpdateHandler::EnableButtons)
      .operation("DisableBtns", &GunsUpdateHandler::DisableBtns)
      .operation("DemageUpdateBtnPressed", &GunsUpdateHandler::DemageUpdateBtnPressed)
      .operation("RangeUpdateBtnPressed", &GunsUpdateHandler::RangeUpdateBtnPressed)
      .operation("ClipSizeUpdateBtnPressed", &GunsUpdateHandler::ClipSizeUpdateBtnPressed)
      .operation("MaxAmmoUpdateBtnPressed", &GunsUpdateHandler::MaxAmmoUpdateBtnPressed);
}

}  // namespace game
