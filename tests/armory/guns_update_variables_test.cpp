/*
 * Checks that the 28 stored upgrade levels of the guns are separate cells, each under its own key
 * in the settings store. A table pairs every cell with the exact spelling of its key, and both
 * tests loop over it. The cells are static and work on whichever store is current, so the fixture
 * can imitate a restart by replacing the store and the engine over the same file.
 */
#include "armory/guns_update_variables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "support/temp_dir.h"

namespace game {
namespace {

using V = GunsUpdateVariables;

// Gun by gun: damage, range, clip size, max ammo, with the stored spellings.
const std::vector<std::pair<const StoredInt*, std::string>> kCells{
    {&V::PistolDemageUpgrade, "PistolDemageUpgrade"},
    {&V::PistolRangeUpgrade, "PistolRangeUpgrade"},
    {&V::PistolClipSizeUpgrade, "PistolClipSizeUpgrade"},
    {&V::PistolMaxAmmoUpgrade, "PistolMaxAmmoUpgrade"},
    {&V::MP5DemageUpgrade, "MP5DemageUpgrade"},
    {&V::Mp5RangeUpgrade, "Mp5RangeUpgrade"},
    {&V::Mp5ClipSizeUpgrade, "Mp5ClipSizeUpgrade"},
    {&V::Mp5MaxAmmoUpgrade, "Mp5MaxAmmoUpgrade"},
    {&V::ScarLDemageUpgrade, "ScarLDemageUpgrade"},
    {&V::ScarLRangeUpgrade, "ScarLRangeUpgrade"},
    {&V::ScarLClipSizeUpgrade, "ScarLClipSizeUpgrade"},
    {&V::ScarLMaxAmmoUpgrade, "ScarLMaxAmmoUpgrade"},
    {&V::AK74DemageUpgrade, "AK74DemageUpgrade"},
    {&V::AK74RangeUpgrade, "AK74RangeUpgrade"},
    {&V::AK74ClipSizeUpgrade, "AK74ClipSizeUpgrade"},
    {&V::AK74MaxAmmoUpgrade, "AK74MaxAmmoUpgrade"},
    {&V::AR15DemageUpgrade, "AR15DemageUpgrade"},
    {&V::AR15RangeUpgrade, "AR15RangeUpgrade"},
    {&V::AR15ClipSizeUpgrade, "AR15ClipSizeUpgrade"},
    {&V::AR15MaxAmmoUpgrade, "AR15MaxAmmoUpgrade"},
    {&V::AK47DemageUpgrade, "AK47DemageUpgrade"},
    {&V::AK47RangeUpgrade, "AK47RangeUpgrade"},
    {&V::AK47ClipSizeUpgrade, "AK47ClipSizeUpgrade"},
    {&V::AK47MaxAmmoUpgrade, "AK47MaxAmmoUpgrade"},
    {&V::M5DemageUpgrade, "M5DemageUpgrade"},
    {&V::M5RangeUpgrade, "M5RangeUpgrade"},
    {&V::M5ClipSizeUpgrade, "M5ClipSizeUpgrade"},
    {&V::M5MaxAmmoUpgrade, "M5MaxAmmoUpgrade"},
};

class GunsUpdateVariablesTest : public ::testing::Test {
 protected:
  GunsUpdateVariablesTest() { reopen(); }

  // A new run on the same store file.
  void reopen() {
    // Both old objects go before the file is opened again, so a value read afterwards comes from
    // the file and not from memory. The current store must then be pointed at the new object,
    // since the old one no longer exists.
    engine_.reset();
    store_.reset();
    store_ = std::make_unique<engine::SettingsStore>(folder_.path() / "prefs.db");
    engine_ = std::make_unique<engine::Engine>();
    engine::SettingsStore::setCurrent(store_.get());
  }

  // The folder is declared first and so destroyed last, after the store whose file lies in it.
  support::TempDir folder_;
  std::unique_ptr<engine::SettingsStore> store_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(GunsUpdateVariablesTest, EachCellHasItsOwnStoredKeyAndStartsAtZero) {
  // Seven guns with four upgrades each; a row dropped from the table would otherwise go unnoticed.
  ASSERT_EQ(kCells.size(), 28u);
  for (const auto& [cell, key] : kCells) {
    EXPECT_EQ(cell->key(), key);
    EXPECT_EQ(cell->get(), 0) << key;
  }
  EXPECT_TRUE(store_->keys().empty()) << "reading writes nothing";
}

TEST_F(GunsUpdateVariablesTest, OneCellChangesAloneAndSurvivesARestart) {
  V::Mp5RangeUpgrade = 3;
  reopen();
  // The other 27 cells must have no entry at all, not even a stored zero.
  EXPECT_EQ(store_->keys(), std::vector<std::string>{"Mp5RangeUpgrade"});
  // Two cells sharing a key would both read 3 here, so the loop covers the whole table and not
  // just the changed cell.
  for (const auto& [cell, key] : kCells) {
    EXPECT_EQ(cell->get(), key == "Mp5RangeUpgrade" ? 3 : 0) << key;
  }
}

}  // namespace
}  // namespace game
