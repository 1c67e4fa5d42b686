// The armory (scene 3) driven headless through the real data folder: purchases, upgrades, the
// weapon data files they write, paging, tabs and the way into and out of the screen.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/script_runner.h"
#include "armory/file_handling.h"
#include "armory/guns_update_handler.h"
#include "armory/store_purchasing_script.h"
#include "armory/weapon_selection.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/prefab_library.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/slider.h"
#include "state/game_variables.h"
#include "support/game_scene_fixture.h"
#include "support/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using Row = std::array<float, 6>;

// What the first start of the game stores, as far as the armory reads it.
constexpr const char* kFirstRun = R"(
  set-pref Coins int 500
  set-pref Granade int 1
  set-pref Vission int 2
  set-pref HealthKit int 1
  set-pref PistolPurchase int 1
  set-pref MP5Purchase int 1
  set-pref ChapterNumber int 1
)";

// A file that cannot be opened gives an empty string, so a comparison with the expected text fails
// and the test goes on. Binary mode keeps the line ends as they were written.
std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The folder is made first because an output stream does not create one. Binary mode leaves "\r\n"
// exactly as the test passes it.
void writeFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The helpers reach the weapon rows through FileHandling::THIS, so they may be used only after
// start has run. A test that calls start again gets a restart: rows read before it and rows read
// after it come from different runs.
class ArmorySceneTest : public support::GameSceneFixture {
 protected:
  void SetUp() override { start(); }
  void TearDown() override {
    // The host goes first, so that its scene is gone before the flag is put back. HomeCheck is
    // static and would otherwise carry over into the next test of the same process.
    host_.reset();
    game::GameVariables::HomeCheck = false;
  }

  // A new run of the game on the same save folder.
  void start() {
    startHost();
    // The catalogue belongs to the scene that starts the game; without one there, it is made
    // from its prefab the same way.
    if (game::FileHandling::THIS == nullptr) {
      ASSERT_NE(engine::InstantiatePrefab("WeaponCatalogue"), nullptr);
      // One frame gives the new object's lifecycle calls a chance to run before THIS is checked
      // again.
      host_->frame();
    }
    // A failed assertion here ends only start itself; when that happens within SetUp, gtest skips
    // the test body.
    ASSERT_NE(game::FileHandling::THIS, nullptr);
  }

  fs::path savedFile(int gun) const {
    return save_.path() / "WeaponData" / game::FileHandling::fileName(gun);
  }
  // Returns a copy, so a row kept from before a restart can be compared with the one loaded after
  // it. The six numbers stand in the same order as the lines of the data file: range comes first,
  // ammunition second, damage third and clip size last.
  static Row row(int gun) {
    return game::FileHandling::THIS->GunsDetails.FileNumber[static_cast<std::size_t>(gun)].DataSet;
  }
  // A missing object is reported and gives -1, which none of the expected bar values equals, so
  // the caller's check fails as well. The path must name an object that carries a Slider.
  float bar(const std::string& path) {
    engine::GameObject* object = host_->scenes().findByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return object != nullptr ? object->getComponent<engine::Slider>()->value() : -1.0f;
  }
};

// Owning a gun is not enough to start: the pistol is owned, yet Continue stays off, while the
// owned MP5 turns it on. For the SCAR-L, Buy is on although 500 coins are far below 2000, because
// the price is weighed only when the purchase is confirmed. Its upgrade buttons are hidden as long
// as it is not owned.
TEST_F(ArmorySceneTest, FirstEntryShowsThePistolOwnedAndOnlyTheMp5CanStart) {
  run(std::string(kFirstRun) + R"(
    load-scene 3
    expect-text /Canvas/WeaponName "Pistol"
    expect-text /Canvas/PriceTag/Price "OWNED"
    expect-interactable /Canvas/Buy false
    expect-interactable /Canvas/Continue false
    expect-text /Canvas/TopBar/Coins/Amount "500"
    expect-text /Canvas/TopBar/Gold/Amount "0"
    expect-text /Canvas/Info/Stats/Damage/Upgrade/Price "200"
    expect-text /Canvas/Info/Stats/Range/Upgrade/Price "150"
    expect-text /Canvas/Info/Stats/ClipSize/Upgrade/Price "150"
    expect-text /Canvas/Info/Stats/Ammo/Upgrade/Price "100"
    expect-log "UpdateDone"
    click /Canvas/NextArrow
    expect-text /Canvas/WeaponName "MP5"
    expect-text /Canvas/PriceTag/Price "OWNED"
    expect-interactable /Canvas/Continue true
    click /Canvas/NextArrow
    expect-text /Canvas/WeaponName "SCAR-L"
    expect-text /Canvas/PriceTag/Price "2000"
    expect-interactable /Canvas/Buy true
    expect-interactable /Canvas/Continue false
    expect-active /Canvas/Info/Stats/Damage/Upgrade false
    expect-active /Canvas/Info/Stats/Range/Upgrade false
    expect-active /Canvas/Info/Stats/ClipSize/Upgrade false
    expect-active /Canvas/Info/Stats/Ammo/Upgrade false
  )");
}

TEST_F(ArmorySceneTest, PagingWrapsBothWaysAndShowsOneModel) {
  // The guns in paging order. The same strings name the models under GunRack, so a renamed gun
  // needs both changed.
  const std::vector<std::string> names{"Pistol", "MP5", "SCAR-L", "AK-74", "AR-15", "AK-47", "M4"};
  std::string script = std::string(kFirstRun) + R"(
    load-scene 3
    click /Canvas/PrevArrow
    expect-text /Canvas/WeaponName "M4"
    expect-active /Showroom/GunRack/M4 true
    expect-active /Showroom/GunRack/Pistol false
    click /Canvas/NextArrow
  )";
  // The script above is back at the Pistol, index 0, when these steps begin. Step 1 goes from
  // Pistol to MP5; at step 7 the remainder 7 % 7 gives 0, so the last click has to wrap from M4 to
  // the Pistol. Each step checks that the old model is hidden as the new name comes up.
  for (std::size_t step = 1; step <= names.size(); ++step) {
    const std::string& name = names[step % names.size()];
    const std::string& previous = names[step - 1];
    script += "expect-text /Canvas/WeaponName \"" + previous + "\"\n";
    script += "expect-active /Showroom/GunRack/" + previous + " true\n";
    script += "click /Canvas/NextArrow\n";
    script += "expect-active /Showroom/GunRack/" + previous + " false\n";
    script += "expect-text /Canvas/WeaponName \"" + name + "\"\n";
  }
  // Nothing has been executed up to here; the whole script runs as a single visit to the armory.
  run(script);
}

// The whole balance may be spent on a gun: 2000 coins against a price of 2000 leave 0. Upgrades
// differ, as they need more coins than their price. The second load-scene opens on the pistol
// again, hence the two clicks back to the SCAR-L.
TEST_F(ArmorySceneTest, CoinsEqualToAGunsPriceBuyIt) {
  run(std::string(kFirstRun) + R"(
    set-pref Coins int 2000
    load-scene 3
    click /Canvas/NextArrow
    click /Canvas/NextArrow
    click /Canvas/Buy
    expect-active /Canvas/PurchasePanel true
    expect-text /Canvas/PurchasePanel/Box/Message "Do You want to Purchase a 'SCAR-L' for '2000' ?\n\n There are always best deals in Store"
    click /Canvas/PurchasePanel/Box/Confirm
    expect-active /Canvas/PurchasePanel false
    expect-active /Canvas/WarningDialog false
    expect-pref Coins 0
    expect-pref ScarLPuchase 1
    expect-text /Canvas/PriceTag/Price "OWNED"
    expect-interactable /Canvas/Buy false
    expect-interactable /Canvas/Continue true
    expect-text /Canvas/TopBar/Coins/Amount "0"
    expect-active /Canvas/Info/Stats/Damage/Upgrade true
    expect-text /Canvas/Info/Stats/Damage/Upgrade/Price "300"
    expect-text /Canvas/Info/Stats/Ammo/Upgrade/Price "150"
    # The stored flag is read again on the next visit.
    load-scene 3
    click /Canvas/NextArrow
    click /Canvas/NextArrow
    expect-text /Canvas/PriceTag/Price "OWNED"
  )");
}

// One coin short of 2000. The confirmation stays active under the warning, and a single Ok closes
// both. Nothing is charged, and the gun remains on offer.
TEST_F(ArmorySceneTest, CoinsOneBelowAGunsPriceWarnUntilTheWarningIsClosed) {
  run(std::string(kFirstRun) + R"(
    set-pref Coins int 1999
    load-scene 3
    click /Canvas/NextArrow
    click /Canvas/NextArrow
    click /Canvas/Buy
    click /Canvas/PurchasePanel/Box/Confirm
    expect-active /Canvas/WarningDialog true
    expect-text /Canvas/WarningDialog/Box/Message "You Currently have '1999'. These coins are not enough for the purchase\n\nYou can get more coins from the Shop"
    expect-active /Canvas/PurchasePanel true
    expect-pref Coins 1999
    expect-pref ScarLPuchase 0
    click /Canvas/WarningDialog/Box/Ok
    expect-active /Canvas/WarningDialog false
    expect-active /Canvas/PurchasePanel false
    expect-text /Canvas/PriceTag/Price "2000"
    expect-interactable /Canvas/Buy true
  )");
}

// The notice comes up over the open confirmation: its box hides the confirmation's whole box,
// so that one dialog shows, not one peeking out from under the other.
TEST_F(ArmorySceneTest, TheNoticeHidesTheConfirmationItOpensOver) {
  run(std::string(kFirstRun) + R"(
    set-pref Coins int 10
    load-scene 3
    click /Canvas/NextArrow
    click /Canvas/NextArrow
    click /Canvas/Buy
    seconds 0.5
    click /Canvas/PurchasePanel/Box/Confirm
    seconds 0.5
    expect-active /Canvas/WarningDialog true
    expect-active /Canvas/PurchasePanel true
  )");
  // After a failed lookup this gives an empty rectangle, so the comparisons below can still run.
  const auto box = [this](const char* path) {
    const engine::GameObject* object = host_->scenes().findByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return object != nullptr ? engine::RectTransform::frameOf(*object).screenRect()
                             : engine::Rect{};
  };
  const engine::Rect notice = box("/Canvas/WarningDialog/Box");
  const engine::Rect confirmation = box("/Canvas/PurchasePanel/Box");
  // Equal edges count as covered, hence the comparisons that allow equality. Only the outlines are
  // compared, not the order in which the boxes are drawn.
  EXPECT_LE(notice.xMin(), confirmation.xMin());
  EXPECT_LE(notice.yMin(), confirmation.yMin());
  EXPECT_GE(notice.xMax(), confirmation.xMax());
  EXPECT_GE(notice.yMax(), confirmation.yMax());
}

// Starting at 3 makes one purchase reach the limit: 3 + 1 = 4 grenades, and 1000 - 250 = 750
// coins. At 4 the button is hidden, not just disabled, so going back to the guns tab has to show
// it again.
TEST_F(ArmorySceneTest, TheFourthGrenadeIsTheLastTheButtonOffers) {
  run(std::string(kFirstRun) + R"(
    set-pref Granade int 3
    set-pref Coins int 1000
    load-scene 3
    click /Canvas/GrenadesTab
    expect-text /Canvas/WeaponName "Grenade"
    expect-text /Canvas/Info/Quantity/Count "3"
    expect-active /Canvas/Info/Quantity true
    expect-active /Canvas/Info/Stats false
    expect-active /Canvas/PrevArrow false
    expect-active /Canvas/NextArrow false
    expect-active /Showroom/Grenade true
    expect-active /Showroom/GunRack false
    expect-text /Canvas/PriceTag/Price "250"
    expect-interactable /Canvas/Buy true
    expect-interactable /Canvas/Continue false
    click /Canvas/Buy
    expect-text /Canvas/PurchasePanel/Box/Message "Do You want to Purchase a 'Grenade' for '250' ?\n\n There are always best deals in Store"
    click /Canvas/PurchasePanel/Box/Confirm
    expect-pref Granade 4
    expect-pref Coins 750
    expect-text /Canvas/Info/Quantity/Count "4"
    expect-active /Canvas/Buy false
    expect-text /Canvas/TopBar/Coins/Amount "750"
    click /Canvas/GunsTab
    expect-active /Canvas/Buy true
    expect-active /Showroom/GunRack true
    expect-text /Canvas/WeaponName "Pistol"
  )");
}

// The message keeps the backslash and the n as two characters, which is how the raw-string scripts
// in these tests spell a line break too.
struct LimitCase {
  std::string tab;
  std::string key;
  std::string message;
};

TEST_F(ArmorySceneTest, AConsumableAtItsLimitIsRefusedWithoutCharging) {
  // The buy button is gone at 4; the count reaching 4 while the panel is open gets there anyway.
  const std::vector<LimitCase> cases{
      {"HealthKitsTab", "HealthKit",
       "You can not Purchase More Health Kits\\n You are Filled Bagage Capacity"},
      {"GrenadesTab", "Granade",
       "You can not Purchase More Granades\\n You are Filled Bagage Capacity"},
      {"VisionTab", "Vission",
       "You can not Purchase More Vissions\\n You are Filled Bagage Capacity"},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.key);
    // The count is 3 when Buy is clicked and 4 when Confirm is, so only a check made at
    // confirmation can refuse the purchase. kFirstRun has to come first: it stores 500 coins and a
    // lower count, which the lines after it replace. Repeating it in each round also puts the
    // other two counts back to their starting values.
    run(std::string(kFirstRun) + "set-pref Coins int 1000\nset-pref " + c.key +
        " int 3\nload-scene 3\nclick /Canvas/" + c.tab + "\nclick /Canvas/Buy\nset-pref " + c.key +
        " int 4\nclick /Canvas/PurchasePanel/Box/Confirm\n"
        "expect-active /Canvas/WarningDialog true\n"
        "expect-text /Canvas/WarningDialog/Box/Message \"" +
        c.message + "\"\nexpect-active /Canvas/PurchasePanel false\nexpect-pref " + c.key +
        " 4\nexpect-pref Coins 1000\nexpect-active /Canvas/Buy false\n"
        "click /Canvas/WarningDialog/Box/Ok\nexpect-active /Canvas/WarningDialog false\n");
  }
}

// The comparison is strict: 200 coins against a price of 200 fail, while 201 go through and leave
// 1. The balance is raised without loading the scene again, so the click must read the stored
// coins afresh.
TEST_F(ArmorySceneTest, AnUpgradeNeedsMoreCoinsThanItsPrice) {
  run(std::string(kFirstRun) + R"(
    set-pref Coins int 200
    load-scene 3
    click /Canvas/Info/Stats/Damage/Upgrade
    expect-active /Canvas/UpgradePanel true
    expect-text /Canvas/UpgradePanel/Box/Message "'Purchase Failed'\nYou Do Not Sufficent Coins"
    expect-pref Coins 200
    expect-pref PistolDemageUpgrade 0
    click /Canvas/UpgradePanel/Box/Ok
    expect-active /Canvas/UpgradePanel false
    set-pref Coins int 201
    click /Canvas/Info/Stats/Damage/Upgrade
    expect-text /Canvas/UpgradePanel/Box/Message "' Pistol ' Has been Successfully Updated"
    expect-pref Coins 1
    expect-pref PistolDemageUpgrade 1
    expect-text /Canvas/TopBar/Coins/Amount "1"
    expect-text /Canvas/Info/Stats/Damage/Upgrade/Price "350"
  )");
  // A saved file appears only for the gun that was upgraded, and gun 1 was not touched.
  EXPECT_FALSE(fs::exists(savedFile(1)));
  // The third line is the damage, up from 14 to 16. The other five lines repeat the shipped
  // values, as the whole row is saved and not just the changed number.
  EXPECT_EQ(readFile(savedFile(0)), "60\n60\n16\n0.35\n40\n12");
  EXPECT_EQ(readFile(dataDir() / "WeaponData" / "0.txt"), "60\n60\n14\n0.35\n40\n12")
      << "the shipped file is never written";
  // A full damage bar stands for 60.
  EXPECT_FLOAT_EQ(bar("/Canvas/Info/Stats/Damage/Bar"), 16.0f / 60.0f);
  EXPECT_TRUE(engine::Log::contains((savedFile(0)).string()));
}

// The total is 200 + 300 + 500 + 750 = 1750, which takes 5000 coins down to 3250. Each level
// brings up the next price, and the fourth hides the button. The other three tracks must stay at
// level 0 with their first prices, since levels are kept per track.
TEST_F(ArmorySceneTest, FourUpgradesOnOneTrackAndTheFileReadsBackAfterARestart) {
  // MP5 range: 200, 300, 500 and 750 coins, 10 metres each.
  run(std::string(kFirstRun) + R"(
    set-pref Coins int 5000
    load-scene 3
    click /Canvas/NextArrow
    expect-text /Canvas/Info/Stats/Range/Upgrade/Price "200"
    click /Canvas/Info/Stats/Range/Upgrade
    click /Canvas/UpgradePanel/Box/Ok
    expect-pref Coins 4800
    expect-text /Canvas/Info/Stats/Range/Upgrade/Price "300"
    click /Canvas/Info/Stats/Range/Upgrade
    click /Canvas/UpgradePanel/Box/Ok
    expect-pref Coins 4500
    expect-text /Canvas/Info/Stats/Range/Upgrade/Price "500"
    click /Canvas/Info/Stats/Range/Upgrade
    click /Canvas/UpgradePanel/Box/Ok
    expect-pref Coins 4000
    expect-text /Canvas/Info/Stats/Range/Upgrade/Price "750"
    click /Canvas/Info/Stats/Range/Upgrade
    expect-text /Canvas/UpgradePanel/Box/Message "' MP5 ' Has been Successfully Updated"
    click /Canvas/UpgradePanel/Box/Ok
    expect-pref Coins 3250
    expect-pref Mp5RangeUpgrade 4
    expect-pref MP5DemageUpgrade 0
    expect-pref Mp5ClipSizeUpgrade 0
    expect-pref Mp5MaxAmmoUpgrade 0
    expect-active /Canvas/Info/Stats/Range/Upgrade false
    expect-active /Canvas/Info/Stats/Damage/Upgrade true
    expect-text /Canvas/Info/Stats/Damage/Upgrade/Price "250"
    expect-text /Canvas/Info/Stats/ClipSize/Upgrade/Price "200"
    expect-text /Canvas/Info/Stats/Ammo/Upgrade/Price "150"
  )");
  const Row upgraded = row(1);
  // The range started at 80, so four steps of 10 give 120. A full range bar stands for 200, which
  // makes 120 / 200 = 0.6.
  EXPECT_EQ(upgraded, (Row{120, 120, 12, 0.08f, 45, 30}));
  EXPECT_FLOAT_EQ(bar("/Canvas/Info/Stats/Range/Bar"), 0.6f);
  EXPECT_EQ(readFile(savedFile(1)), "120\n120\n12\n0.08\n45\n30");

  // The restart must bring back two separate things: the row from the saved file and the upgrade
  // levels from the settings store.
  start();
  EXPECT_EQ(row(1), upgraded);
  EXPECT_EQ(row(0), (Row{60, 60, 14, 0.35f, 40, 12})) << "guns without a saved file: shipped";
  // No preference is set in this script, so the hidden range button can only come from the level
  // stored before the restart.
  run(R"(
    load-scene 3
    click /Canvas/NextArrow
    expect-active /Canvas/Info/Stats/Range/Upgrade false
    expect-text /Canvas/Info/Stats/Damage/Upgrade/Price "250"
  )");
  EXPECT_FLOAT_EQ(bar("/Canvas/Info/Stats/Range/Bar"), 0.6f);
}

TEST_F(ArmorySceneTest, AmmoAndClipUpgradesMoveTheBarsThatShowThem) {
  // The bar held in ClipSizeSlider shows the ammunition, the one in MaxAmmoSlider the clip size.
  run(std::string(kFirstRun) + R"(
    set-pref Coins int 1000
    load-scene 3
    click /Canvas/Info/Stats/Ammo/Upgrade
    click /Canvas/UpgradePanel/Box/Ok
    click /Canvas/Info/Stats/ClipSize/Upgrade
    click /Canvas/UpgradePanel/Box/Ok
    expect-pref Coins 750
    expect-pref PistolMaxAmmoUpgrade 1
    expect-pref PistolClipSizeUpgrade 1
  )");
  // The ammunition goes from 60 to 75 and the clip from 12 to 14. The upgrades cost 100 and 150
  // coins, which leaves the 750 checked above. Each bar has its own full value, 200 for ammunition
  // and 50 for the clip, so swapped bars would show up here.
  EXPECT_EQ(row(0), (Row{60, 75, 14, 0.35f, 40, 14}));
  EXPECT_FLOAT_EQ(bar("/Canvas/Info/Stats/Ammo/Bar"), 75.0f / 200.0f);
  EXPECT_FLOAT_EQ(bar("/Canvas/Info/Stats/ClipSize/Bar"), 14.0f / 50.0f);
}

TEST_F(ArmorySceneTest, AnUpgradeWithoutItsButtonBuysNothing) {
  // The buttons are hidden for a gun that is not owned and for a track at level 4.
  run(std::string(kFirstRun) + R"(
    set-pref Coins int 9000
    set-pref PistolRangeUpgrade int 4
    load-scene 3
    expect-active /Canvas/Info/Stats/Range/Upgrade false
    expect-active /Canvas/Info/Stats/Damage/Upgrade true
  )");
  // Calls the handler directly, as the hidden button offers nothing to click. The handler has to
  // refuse by itself: the track is at level 4, its end, and 9000 coins rule out the price as the
  // reason.
  game::GunsUpdateHandler::THIS->RangeUpdateBtnPressed();
  run(R"(
    click /Canvas/NextArrow
    click /Canvas/NextArrow
    expect-active /Canvas/Info/Stats/Damage/Upgrade false
  )");
  // This track is at level 0 and would have a next step, so ownership alone stops the upgrade. The
  // log lines expected below tell the two refusals apart.
  game::GunsUpdateHandler::THIS->DemageUpdateBtnPressed();
  run(R"(
    expect-pref Coins 9000
    expect-pref PistolRangeUpgrade 4
    expect-pref ScarLDemageUpgrade 0
    expect-active /Canvas/UpgradePanel false
    expect-text /Canvas/WeaponName "SCAR-L"
    expect-log "RangeUpdateBtnPressed: gun 0 level 4: the track has no further upgrade; nothing bought"
    expect-log "DemageUpdateBtnPressed: gun 2 level 0: the gun is not owned; nothing bought"
  )");
  EXPECT_EQ(row(0), (Row{60, 60, 14, 0.35f, 40, 12}));
  // Neither refusal may get as far as writing a file, so not even the folder exists.
  EXPECT_FALSE(fs::exists(save_.path() / "WeaponData"));
}

TEST_F(ArmorySceneTest, StatBarsDivideAndClamp) {
  run(std::string(kFirstRun) + "load-scene 3\n");
  // A reference, unlike the copy that row returns, so the assignment changes the catalogue itself.
  auto& values = game::FileHandling::THIS->GunsDetails.FileNumber[0].DataSet;
  values = {100, 250, 30, 0.35f, 40, 25};
  // Showing the gun again redraws the bars from the changed row: damage 30 / 60, range 100 / 200
  // and clip 25 / 50 all give 0.5. Ammunition would be 250 / 200 = 1.25 and is held at 1.
  game::WeaponSelection::THIS->GunsSwitch(0);
  EXPECT_FLOAT_EQ(bar("/Canvas/Info/Stats/Damage/Bar"), 0.5f);
  EXPECT_FLOAT_EQ(bar("/Canvas/Info/Stats/Range/Bar"), 0.5f);
  EXPECT_FLOAT_EQ(bar("/Canvas/Info/Stats/Ammo/Bar"), 1.0f);
  EXPECT_FLOAT_EQ(bar("/Canvas/Info/Stats/ClipSize/Bar"), 0.5f);
}

TEST_F(ArmorySceneTest, UpdateStatsOutsideTheStoreOnlyRefreshesTheCurrency) {
  run(std::string(kFirstRun) + R"(
    load-scene 3
    click /Canvas/NextArrow
    set-pref Coins int 4321
    set-pref Gold int 7
  )");
  // Each page shown adds an "UpdateDone" line, so the count is taken after the click on the arrow
  // and must not grow during the call below.
  const std::size_t pagesShown = engine::Log::count("UpdateDone");
  game::WeaponSelection::THIS->UpdateStats(10);
  EXPECT_EQ(engine::Log::count("UpdateDone"), pagesShown) << "no page was shown again";
  EXPECT_TRUE(engine::Log::contains("updating"));
  run(R"(
    expect-text /Canvas/TopBar/Coins/Amount "4321"
    expect-text /Canvas/TopBar/Gold/Amount "7"
    expect-text /Canvas/WeaponName "MP5"
    expect-pref Coins 4321
  )");
  // Both numbers stay at 1, where the arrow click put them. A refresh of the currency must not
  // take the player back to the pistol.
  EXPECT_EQ(game::WeaponSelection::THIS->CurrentGunNumber, 1);
  EXPECT_EQ(game::StorePurchasingScript::THIS->PurchaseNumber, 1);
}

TEST_F(ArmorySceneTest, ContinueCarriesTheGunOnShowIntoTheChosenMission) {
  // Set by hand, since this test skips the level screen that would otherwise choose the mission.
  game::GameVariables::Chapter1LevelNo = 2;
  // Several entries start as true to show that Continue clears the other guns as well as setting
  // the chosen one. Entry 3, the AK-74 reached by three clicks, starts as false and so has to be
  // switched on.
  game::FileHandling::THIS->ActiveWeapons = {false, true, true, false, true, true, true};
  run(std::string(kFirstRun) + R"(
    set-pref AK74Puchase int 1
    load-scene 3
    click /Canvas/NextArrow
    click /Canvas/NextArrow
    click /Canvas/NextArrow
    expect-text /Canvas/WeaponName "AK-74"
    expect-interactable /Canvas/Continue true
    click /Canvas/Continue
    expect-log "You Go Now"
    until-scene 4 10
  )");
  // The level number is static and outlives the host, so it is put back for the tests that follow.
  game::GameVariables::Chapter1LevelNo = 0;
  EXPECT_EQ(game::FileHandling::THIS->ActiveWeapons,
            (std::array<bool, 7>{false, false, false, true, false, false, false}))
      << "entry 0 is left as it was";
}

// The armory is entered twice in one run, first from the main menu and then through the level
// screen. The second visit fails if the hidden Continue button carries over from the first. It
// also needs a click on NextArrow before Continue, because the pistol cannot start a mission.
TEST_F(ArmorySceneTest, TheMainMenuEntryHidesContinueForThatVisitOnly) {
  run(std::string(kFirstRun) + R"(
    set-pref SceneNumberChapter1 int 2
    load-scene 1
    frames 5
    click /Canvas/Menu/Armory
    until-scene 3 5
    expect-active /Canvas/Continue false
    expect-text /Canvas/WeaponName "Pistol"
    load-scene 2
    frames 120
    click /Canvas/Tiles/Chapter1
    frames 120
    close-ad
    click /Canvas/LevelSelection/LevelPanelC1/Levels/Level3
    until-scene 3 10
    expect-active /Canvas/Continue true
    seconds 2
    close-ad
    click /Canvas/NextArrow
    click /Canvas/Continue
    until-scene 4 10
  )");
  EXPECT_FALSE(game::GameVariables::HomeCheck);
  // Levels count from 0, so the button Level3 stores 2.
  EXPECT_EQ(game::GameVariables::Chapter1LevelNo, 2);
  game::GameVariables::Chapter1LevelNo = 0;
}

TEST_F(ArmorySceneTest, ABadSavedFileIsLoggedAndTheArmoryStillWorks) {
  // The third line is not a number. The lines after it are readable, yet they must not be used
  // either.
  writeFile(savedFile(2), "131\n121\nheavy\n0.2\n71\n26");
  // Windows line ends have to load like plain ones, without a stray character spoiling a number.
  writeFile(savedFile(3), "126\r\n151\r\n25\r\n0.1\r\n75\r\n31");
  // SetUp has already loaded the catalogue, so a restart is needed for the new files to be read.
  start();
  // The first two values, 131 and 121, come from the file. From the third on, the defaults 22,
  // 0.11, 70 and 25 stand in place of "heavy", 0.2, 71 and 26.
  EXPECT_EQ(row(2), (Row{131, 121, 22, 0.11f, 70, 25}))
      << "values from the bad line on keep the configured defaults";
  EXPECT_EQ(row(3), (Row{126, 151, 25, 0.1f, 75, 31})) << "the next gun still loads";
  std::size_t errors = 0;
  for (const engine::LogLine& line : engine::Log::lines()) {
    errors += line.level == engine::LogLevel::Error ? 1 : 0;
  }
  // Exactly one error: the bad file is reported once, and the file with Windows line ends causes
  // none.
  EXPECT_EQ(errors, 1u);
  // Two clicks lead to the SCAR-L, gun 2, so the purchase is tried on the very gun whose file was
  // bad.
  run(std::string(kFirstRun) + R"(
    set-pref Coins int 2000
    load-scene 3
    click /Canvas/NextArrow
    click /Canvas/NextArrow
    click /Canvas/Buy
    click /Canvas/PurchasePanel/Box/Confirm
    expect-pref ScarLPuchase 1
  )");
}

}  // namespace
}  // namespace app
