// Purchases, upgrades and exchanges under a failing store or weapon data file: every write step
// is made to fail in turn, and coins, gold, levels, owned flags and files must then be all as
// before (with the failure said on screen) or all as after, also after a restart.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "armory/file_handling.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_file/prefab_library.h"
#include "platform/engine/ui/text.h"
#include "support/game_scene_fixture.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using Row = std::array<float, 6>;

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Everything a purchase, an upgrade or an exchange may change.
struct Progress {
  int coins;
  int gold;
  int level;
  int owned;
  int grenades;
  Row row;
  std::string file;

  bool operator==(const Progress&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Progress& p) {
  return out << "coins " << p.coins << " gold " << p.gold << " level " << p.level << " owned "
             << p.owned << " grenades " << p.grenades << " file \"" << p.file << "\"";
}

class AllOrNothingTest : public support::GameSceneFixture {
 protected:
  // A new run on the same save folder, with the catalogue that the first scene makes.
  void start() {
    startHost();
    if (game::FileHandling::THIS == nullptr) {
      ASSERT_NE(engine::InstantiatePrefab("WeaponCatalogue"), nullptr);
      host_->frame();
    }
  }

  fs::path savedFile(int gun) const {
    return save_.path() / "WeaponData" / game::FileHandling::fileName(gun);
  }

  // `level` is the store key of the track the test upgrades; `gun` the gun it acts on.
  Progress progress(const char* level, const char* owned, int gun) {
    engine::SettingsStore& store = host_->store();
    return {store.getInt("Coins"),
            store.getInt("Gold"),
            store.getInt(level),
            store.getInt(owned),
            store.getInt("Granade"),
            game::FileHandling::THIS->GunsDetails.FileNumber[static_cast<std::size_t>(gun)].DataSet,
            readFile(savedFile(gun))};
  }

  std::string text(const std::string& path) {
    engine::GameObject* object = host_->scenes().findByPath(path);
    const auto* label = object != nullptr ? object->getComponent<engine::Text>() : nullptr;
    return label != nullptr ? label->text() : std::string();
  }

  // Runs `prepare` (which brings the screen to the step before the action), then `act` with the
  // n-th write failing, for n = 1, 2, ... until an action goes through with no failure left.
  // Each attempt ends all before (and the screen says so) or all after. Returns how many
  // failure points were tried.
  template <class Prepare, class Act, class Read>
  int everyFailurePoint(const Prepare& prepare, const Act& act, const Read& read,
                        const std::string& messagePath, const std::string& notSaved) {
    int tried = 0;
    for (int failAt = 1;; ++failAt) {
      SCOPED_TRACE("write " + std::to_string(failAt) + " fails");
      start();
      prepare();
      const Progress before = read();
      host_->store().failWriteAfter(failAt);
      act();
      const bool failed = host_->store().writesBeforeFailure() == 0;
      host_->store().failWriteAfter(0);
      const Progress after = read();
      if (!failed) {
        EXPECT_NE(after, before) << "the action went through";
        EXPECT_EQ(text(messagePath).find(notSaved), std::string::npos);
        return tried;
      }
      ++tried;
      EXPECT_EQ(after, before);
      EXPECT_NE(text(messagePath).find(notSaved), std::string::npos) << text(messagePath);
      start();
      EXPECT_EQ(read(), before) << "after a restart";
    }
  }
};

constexpr const char* kArmoryReady = R"(
  set-pref Coins int 5000
  set-pref Gold int 10
  set-pref Granade int 1
  set-pref PistolPurchase int 1
  set-pref MP5Purchase int 1
  set-pref ScarLPuchase int 0
  set-pref Mp5RangeUpgrade int 0
  set-pref ChapterNumber int 1
  load-scene 3
)";

TEST_F(AllOrNothingTest, AGunPurchaseIsChargedAndOwnedTogetherOrNotAtAll) {
  const auto read = [&] { return progress("Mp5RangeUpgrade", "ScarLPuchase", 2); };
  const int tried = everyFailurePoint(
      [&] {
        run(std::string(kArmoryReady) + R"(
          click /Canvas/NextArrow
          click /Canvas/NextArrow
          click /Canvas/Buy
        )");
      },
      [&] { run("click /Canvas/PurchasePanel/Box/Confirm"); }, read,
      "/Canvas/WarningDialog/Box/Message", "could not save this purchase");
  EXPECT_EQ(tried, 3) << "coins, owned flag, commit";
  EXPECT_EQ(host_->store().getInt("Coins"), 3000);
  EXPECT_EQ(host_->store().getInt("ScarLPuchase"), 1);
}

TEST_F(AllOrNothingTest, AConsumablePurchaseIsChargedAndCountedTogetherOrNotAtAll) {
  const auto read = [&] { return progress("Mp5RangeUpgrade", "ScarLPuchase", 2); };
  const int tried = everyFailurePoint(
      [&] {
        run(std::string(kArmoryReady) + R"(
          click /Canvas/GrenadesTab
          click /Canvas/Buy
        )");
      },
      [&] { run("click /Canvas/PurchasePanel/Box/Confirm"); }, read,
      "/Canvas/WarningDialog/Box/Message", "could not save this purchase");
  EXPECT_EQ(tried, 3);
  EXPECT_EQ(host_->store().getInt("Granade"), 2);
}

TEST_F(AllOrNothingTest, AnUpgradeIsChargedLevelledAndWrittenTogetherOrNotAtAll) {
  const auto read = [&] { return progress("Mp5RangeUpgrade", "MP5Purchase", 1); };
  const int tried =
      everyFailurePoint([&] { run(std::string(kArmoryReady) + "click /Canvas/NextArrow\n"); },
                        [&] { run("click /Canvas/Info/Stats/Range/Upgrade"); }, read,
                        "/Canvas/UpgradePanel/Box/Message", "could not save the upgrade");
  EXPECT_EQ(tried, 3) << "coins, level, commit";
  EXPECT_EQ(host_->store().getInt("Coins"), 4800);
  EXPECT_EQ(host_->store().getInt("Mp5RangeUpgrade"), 1);
  EXPECT_EQ(readFile(savedFile(1)), "90\n120\n12\n0.08\n45\n30");
}

TEST_F(AllOrNothingTest, AnUpgradeWhoseFileCannotBeWrittenChargesNothing) {
  start();
  run(std::string(kArmoryReady) + "click /Canvas/NextArrow\n");
  const Progress before = progress("Mp5RangeUpgrade", "MP5Purchase", 1);
  // A folder where the file goes makes the atomic replacement fail, even for root.
  fs::create_directories(savedFile(1) / "blocker");
  run("click /Canvas/Info/Stats/Range/Upgrade");
  fs::remove_all(savedFile(1));
  EXPECT_EQ(progress("Mp5RangeUpgrade", "MP5Purchase", 1), before);
  EXPECT_NE(text("/Canvas/UpgradePanel/Box/Message").find("could not save the upgrade"),
            std::string::npos);

  // Once the file can be written again, the same step is bought at its own price and value.
  run(R"(
    click /Canvas/UpgradePanel/Box/Ok
    click /Canvas/Info/Stats/Range/Upgrade
    expect-text /Canvas/UpgradePanel/Box/Message "' MP5 ' Has been Successfully Updated"
    expect-pref Coins 4800
    expect-pref Mp5RangeUpgrade 1
  )");
  EXPECT_EQ(readFile(savedFile(1)), "90\n120\n12\n0.08\n45\n30");
}

TEST_F(AllOrNothingTest, AnExchangeSpendsGoldAndGivesCoinsTogetherOrNotAtAll) {
  const auto read = [&] { return progress("Mp5RangeUpgrade", "ScarLPuchase", 2); };
  const int tried = everyFailurePoint(
      [&] {
        run(R"(
          set-pref Coins int 5000
          set-pref Gold int 10
          set-pref RateUSCheck int 1
          load-scene 1
          click /Canvas/Counters/Gold/Add
          frames 1
        )");
      },
      [&] { run("click /Canvas/InGameShop/Window/Offers/Offer2/Buy"); }, read,
      "/Canvas/Warning/Window/WarningText", "could not save this exchange");
  EXPECT_EQ(tried, 3) << "gold, coins, commit";
  EXPECT_EQ(host_->store().getInt("Gold"), 0);
  EXPECT_EQ(host_->store().getInt("Coins"), 8500);
}

}  // namespace
}  // namespace app
