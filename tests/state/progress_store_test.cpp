/*
 * Checks how the GameVariables properties follow the current settings store, what the initialiser
 * writes on a first and a later start, and which level counters a reset clears. Each test gets an
 * empty store, installed as the process-wide current one before the components are registered, and
 * an engine that runs the initialiser for one frame. Properties are then read back and compared
 * with the store's own contents, or the store is changed directly to see whether the properties
 * notice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/settings_store.h"
#include "state/game_variables.h"
#include "state/once_game_on.h"
#include "state/register_state.h"
#include "state/reset_extra_bools.h"

namespace game {
namespace {

class ProgressStoreTest : public ::testing::Test {
 protected:
  ProgressStoreTest() {
    engine::Log::setEcho(false);
    engine::Log::clear();
    engine::SettingsStore::setCurrent(&store_);
    registerStateComponents();
  }
  // The members are destroyed after this body, so the global pointer is cleared while the store it
  // points to still exists.
  ~ProgressStoreTest() override { engine::SettingsStore::setCurrent(nullptr); }

  // A fresh scene holding the initialiser, as the main menu does at each start.
  void startInitialiser() {
    auto& scene = engine_.scenes().replaceWithEmpty("menu");
    scene.createRoot("Init").addComponent<OnceGameOn>();
    engine_.frame(1.0 / 60.0);
  }

  // Declared before the engine so that it is destroyed after it.
  engine::SettingsStore store_;
  engine::Engine engine_;
};

TEST_F(ProgressStoreTest, FirstStartWritesExactlyTheFirstRunKeys) {
  EXPECT_EQ(GameVariables::Audio.get(), 0.0f) << "silence before the first run";
  startInitialiser();
  // Comparing the whole dump, sorted by key, makes an extra or missing key fail as well as a wrong
  // value.
  EXPECT_EQ(store_.dump(),
            "Audio float 0.5\nChapterNumber int 1\nCoins int 500\nGranade int 1\n"
            "HealthKit int 1\nLevel1Check int 1\nMP5Purchase int 1\nMusic float 0.5\n"
            "Once int 1\nPistolPurchase int 1\nVibration int 1\nVission int 2\n");
  EXPECT_EQ(engine::Log::count("Initilize Game"), 1u);
}

TEST_F(ProgressStoreTest, LaterStartsOnlyRewriteLevel1Check) {
  startInitialiser();
  // These differ from the first-run values (120 against 500, 0.25 against 0.5), so a second full
  // write would show.
  GameVariables::Coins = 120;
  GameVariables::Music = 0.25f;
  GameVariables::Level1Check = 0;
  startInitialiser();
  EXPECT_EQ(GameVariables::Coins.get(), 120);
  EXPECT_EQ(GameVariables::Music.get(), 0.25f);
  EXPECT_EQ(GameVariables::Level1Check.get(), 1);
  // The log is not cleared between the two starts, so a count of one means the second start did
  // not log it again.
  EXPECT_EQ(engine::Log::count("Initilize Game"), 1u);
}

TEST_F(ProgressStoreTest, ClearPrefsWipesEverythingAndTheNextStartBeginsAgain) {
  startInitialiser();
  GameVariables::SceneNumberChapter1 = 4;
  // Written straight to the store, to show that the wipe also takes keys set without a property.
  store_.setInt("Pistol_Damage", 2);
  auto& scene = engine_.scenes().replaceWithEmpty("menu");
  auto& init = scene.createRoot("Init").addComponent<OnceGameOn>();
  init.ClearPrefs();
  EXPECT_TRUE(store_.keys().empty());
  EXPECT_TRUE(engine::Log::contains("Done Deleting..."));
  // The wipe removed the Once key too, so Coins returns to 500, while SceneNumberChapter1, which a
  // first start does not write, reads 0.
  startInitialiser();
  EXPECT_EQ(GameVariables::SceneNumberChapter1.get(), 0);
  EXPECT_EQ(GameVariables::Coins.get(), 500);
}

TEST_F(ProgressStoreTest, LevelCounterResetRunsOnEveryEnableAndKeepsTheDialogueFlag) {
  GameVariables::SceneNumberChapter1 = 3;
  PlayerStats::EnemeyCount = 4;
  PlayerStats::headShots = 2;
  PlayerStats::GunAmmoUsed = 30;
  PlayerStats::playerIsDead = true;
  PlayerStats::showComplitionDialouge = true;
  auto& scene = engine_.scenes().replaceWithEmpty("mission");
  auto& object = scene.createRoot("Reset");
  // No frame runs before the checks, so the reset has to happen while the component is being
  // added.
  object.addComponent<resetExtraBools>();
  EXPECT_EQ(PlayerStats::EnemeyCount, 0);
  EXPECT_EQ(PlayerStats::headShots, 0);
  EXPECT_EQ(PlayerStats::GunAmmoUsed, 0);
  EXPECT_FALSE(PlayerStats::playerIsDead);
  EXPECT_TRUE(PlayerStats::showComplitionDialouge);
  EXPECT_TRUE(engine::Log::contains("SceneNumberChapter1 Value########3"));

  PlayerStats::EnemeyCount = 2;
  object.setActive(false);
  object.setActive(true);
  EXPECT_EQ(PlayerStats::EnemeyCount, 0);
  // The flag is static and the reset keeps it, so it is put back by hand for later tests in this
  // process.
  PlayerStats::showComplitionDialouge = false;
}

TEST_F(ProgressStoreTest, OutOfRangeValuesPassThroughUnchanged) {
  GameVariables::Coins = -40;
  GameVariables::ChapterNumber = 5;
  EXPECT_EQ(GameVariables::Coins.get(), -40);
  EXPECT_EQ(GameVariables::ChapterNumber.get(), 5);
}

TEST_F(ProgressStoreTest, AKeptReadFollowsEveryChangeOfTheStore) {
  GameVariables::Coins = 500;
  EXPECT_EQ(GameVariables::Coins.get(), 500);
  // Coins was just read as 500, so a stale kept value would show here instead of 7.
  store_.setInt("Coins", 7);
  EXPECT_EQ(GameVariables::Coins.get(), 7) << "a write behind the property's back";
  store_.deleteKey("Coins");
  EXPECT_EQ(GameVariables::Coins.get(), 0);

  engine::SettingsStore other;
  other.setInt("Coins", 42);
  engine::SettingsStore::setCurrent(&other);
  EXPECT_EQ(GameVariables::Coins.get(), 42) << "another store put in place";
  // Put back before the local store goes out of scope; Coins reads 0 because its key was deleted
  // from this store above.
  engine::SettingsStore::setCurrent(&store_);
  EXPECT_EQ(GameVariables::Coins.get(), 0);
}

}  // namespace
}  // namespace game
