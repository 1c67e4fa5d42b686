/*
 * Presses the buttons of the armory's purchase, upgrade and selection components while nothing
 * they refer to is set, with numbers inside and outside the valid ranges. What they do is judged
 * by the log: one line for each component's missing references, then messages for steps that could
 * not be done. Finally the scene is unloaded and the three single-instance pointers must be null.
 */
#include <gtest/gtest.h>

#include <string>

#include "armory/guns_update_handler.h"
#include "armory/register_armory.h"
#include "armory/store_purchasing_script.h"
#include "armory/weapon_selection.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/settings_store.h"
#include "state/game_variables.h"

namespace game {
namespace {

// The armory's three components on an object whose scene set none of their references, without
// a catalogue or a sound player: every operation is a button away, none may crash.
TEST(UnwiredArmoryTest, EveryOperationRunsAndTheMissingReferencesAreNamedOnce) {
  engine::Log::setEcho(false);
  // The number of lines is checked below, so anything logged earlier in the process has to go.
  engine::Log::clear();
  // The report names the fields the registry knows.
  registerArmoryComponents();
  // Declared outside the inner block so that it outlives the engine and its components.
  engine::SettingsStore store;
  {
    engine::Engine engine;
    engine::SettingsStore::setCurrent(&store);
    engine::GameObject& object = engine.scenes().replaceWithEmpty("armory").createRoot("Armory");
    auto& purchases = object.addComponent<StorePurchasingScript>();
    auto& upgrades = object.addComponent<GunsUpdateHandler>();
    auto& screen = object.addComponent<WeaponSelection>();
    engine.frame(1.0 / 60.0);
    ASSERT_EQ(WeaponSelection::THIS, &screen);
    EXPECT_EQ(engine::Log::lines().size(), 4u) << "three reference lines and UpdateDone";
    EXPECT_TRUE(engine::Log::contains(
        "GunsUpdateHandler on /Armory: no reference set for DemageButton, RangeButton, "
        "ClipSize, MaxAmmo, WarningPanel, WarningText; the steps that use them are skipped"));

    // The pistol is gun 0. With it owned and coins in hand, its upgrade is expected to stop at the
    // missing catalogue, as the message checked below says.
    GameVariables::Coins = 5000;
    GameVariables::PistolPurchase = 1;
    // Tabs 0 and 5 lie just outside the valid 1 to 4.
    for (int tab = 0; tab <= 5; ++tab) {
      screen.SwitchPanel(tab);
    }
    screen.nextButton();
    screen.PrevButton();
    screen.PrevButton();
    // Store entries run from 0 to 9, so -1 and 10 try both ends.
    for (int entry = -1; entry <= 10; ++entry) {
      screen.UpdateStats(entry);
      screen.GunsSwitch(entry);
      purchases.GunsPurchase(entry);
      purchases.ReturnPrice(entry);
      purchases.PurchasePanelClick();
      purchases.PurchaseClick();
      upgrades.UpdateCheck();
      upgrades.DemageUpdateBtnPressed();
    }
    purchases.WarningPanelClose();
    screen.StartGame();
    EXPECT_TRUE(engine::Log::contains(
        "DemageUpdateBtnPressed: gun 0 level 0: there is no weapon catalogue; nothing bought"));
    EXPECT_TRUE(
        engine::Log::contains("SwitchPanel: no tab 5 (the tabs are 1 to 4); the page stays"));
    EXPECT_TRUE(engine::Log::contains("GunsPurchase: no store entry 10 (entries are 0 to 9)"));
    engine.scenes().unloadAll();
    // Destruction is deferred; the flush carries it out while the engine still exists, before the
    // pointers are read.
    engine.lifecycle().flushDestroyed();
    EXPECT_EQ(WeaponSelection::THIS, nullptr);
    EXPECT_EQ(StorePurchasingScript::THIS, nullptr);
    EXPECT_EQ(GunsUpdateHandler::THIS, nullptr);
  }
}

}  // namespace
}  // namespace game
