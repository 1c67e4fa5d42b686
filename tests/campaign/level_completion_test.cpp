/*
 * Covers the result panel shown at the end of a level: how kills, shots and head shots become
 * coins, an accuracy and perhaps a gold medal, and when the coins are paid out. The counts are
 * global, and the panel works everything out on activation, so a test sets them and then shows it.
 * Payment is a separate step taken by ContinueButton, which adds the computed total to the stored
 * coins.
 */
#include "campaign/level_completion.h"

#include <gtest/gtest.h>

#include <string>

#include "campaign/enemey_counter.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/settings_store.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "state/game_variables.h"

namespace game {
namespace {

// A result panel built as a scene has it: four bars, five coin texts, the accuracy label and a
// hidden gold medal, under a panel object that the level shows when it ends.
class LevelCompletionTest : public ::testing::Test {
 protected:
  // The panel is hidden before the component is added, so nothing is computed until show(). The
  // accuracy label gets its text by hand because only a gold result is expected to rewrite it.
  LevelCompletionTest() {
    engine::Log::setEcho(false);
    engine::SettingsStore::setCurrent(&store_);
    GameVariables::Coins = 500;
    GameVariables::Gold = 2;
    auto& scene = engine_.scenes().replaceWithEmpty("mission");
    panel_ = &scene.createRoot("Result");
    panel_->setActive(false);
    completion_ = &panel_->addComponent<LevelCompletion>();
    completion_->Kills = bar("Kills", 1);
    completion_->Objectives = bar("Objectives", 1);
    completion_->Headshots = bar("Headshots", 10);
    completion_->Accuacy = bar("Accuacy", 100);
    completion_->KillsCoins = text("KillsCoins");
    completion_->ObjectivesCoins = text("ObjectivesCoins");
    completion_->HeadshotsCoins = text("HeadshotsCoins");
    completion_->AccuracyCoins = text("AccuracyCoins");
    completion_->TotalCoins = text("TotalCoins");
    completion_->AccuracyText = text("AccuracyText");
    completion_->AccuracyText->setText("Accuracy");
    gold_ = &panel_->addChild("GoldIcon");
    gold_->setActive(false);
    completion_->GoldIcon = gold_;
  }
  ~LevelCompletionTest() override {
    EnemeyCounter::enemykilled = 0;
    PlayerStats::GunAmmoUsed = 0;
    PlayerStats::headShots = 0;
    engine::SettingsStore::setCurrent(nullptr);
  }

  engine::Slider* bar(const std::string& name, float maximum) {
    engine::GameObject& object = panel_->addChild(name);
    object.addComponent<engine::RectTransform>();
    auto& slider = object.addComponent<engine::Slider>();
    slider.setMaxValue(maximum);
    return &slider;
  }
  engine::Text* text(const std::string& name) {
    engine::GameObject& object = panel_->addChild(name);
    object.addComponent<engine::RectTransform>();
    return &object.addComponent<engine::Text>();
  }
  // Activation comes last on purpose: the panel reads the counts and Pass at that moment, so a
  // value set afterwards would not be seen until the next showing.
  void show(int kills, int shots, int heads, bool pass = true) {
    EnemeyCounter::enemykilled = kills;
    PlayerStats::GunAmmoUsed = shots;
    PlayerStats::headShots = heads;
    completion_->Pass = pass;
    panel_->setActive(true);
  }

  engine::SettingsStore store_;
  engine::Engine engine_;
  engine::GameObject* panel_ = nullptr;
  engine::GameObject* gold_ = nullptr;
  LevelCompletion* completion_ = nullptr;
};

struct ResultCase {
  int kills, shots, heads;
  int accuracy;
  const char* accuracyCoins;
  const char* total;
  bool gold;
};

// Accuracy is (kills / shots + heads / kills) × 50, truncated, and 0 when nothing was fired or
// killed. The total is 100 and 20 coins per kill, 200 per head shot and the accuracy line. For 10
// kills, 12 shots and 7 heads that is 1000 + 200 + 1400 + 1500 = 4100. In a gold row the accuracy
// line reads 1, and that 1 is in the total: 2601.
TEST_F(LevelCompletionTest, ThePassedPanelTurnsTheLevelIntoCoinsAndGold) {
  const ResultCase cases[] = {
      {10, 20, 5, 50, "0", "2200", false},     // exactly 50: no reward
      {10, 12, 7, 76, "1500", "4100", false},  // (10/12 + 7/10) × 50 = 76.7, truncated
      {10, 10, 1, 55, "500", "1900", false},   // 51 to 60
      {10, 10, 4, 70, "1000", "3000", false},
      {10, 10, 6, 80, "1500", "3900", false},  // the top of the last coin tier
      {10, 10, 7, 85, "1", "2601", true},      // one above it: gold
      {4, 4, 4, 100, "1", "1281", true},       // the worked example of a perfect level
      {3, 0, 0, 0, "0", "360", false},         // grenades only: no shot fired
      {0, 0, 0, 0, "0", "0", false},           // nothing killed
  };
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.kills) + " kills, " + std::to_string(c.shots) + " shots, " +
                 std::to_string(c.heads) + " head shots");
    // One panel serves all rows, so the medal count, icon and label from an earlier gold row have
    // to be undone, or the next row would be judged by them.
    GameVariables::Gold = 2;
    gold_->setActive(false);
    completion_->AccuracyText->setText("Accuracy");
    show(c.kills, c.shots, c.heads);
    EXPECT_EQ(completion_->TotalAccuracy(), c.accuracy);
    EXPECT_EQ(completion_->Accuacy->value(), static_cast<float>(c.accuracy));
    EXPECT_EQ(completion_->KillsCoins->text(), std::to_string(c.kills * 100));
    EXPECT_EQ(completion_->ObjectivesCoins->text(), std::to_string(c.kills * 20));
    EXPECT_EQ(completion_->HeadshotsCoins->text(), std::to_string(c.heads * 200));
    EXPECT_EQ(completion_->AccuracyCoins->text(), c.accuracyCoins);
    EXPECT_EQ(completion_->TotalCoins->text(), std::to_string(completion_->total));
    EXPECT_EQ(gold_->activeSelf(), c.gold);
    EXPECT_EQ(GameVariables::Gold.get(), c.gold ? 3 : 2);
    EXPECT_EQ(completion_->AccuracyText->text(), c.gold ? "Gold" : "Accuracy");
    EXPECT_EQ(completion_->Kills->value(), 1);
    EXPECT_EQ(completion_->Objectives->value(), 1);
    panel_->setActive(false);
  }
}

TEST_F(LevelCompletionTest, TheTotalAddsTheLines) {
  show(10, 10, 4);
  EXPECT_EQ(completion_->TotalCoins->text(), "3000");  // 1000 + 200 + 800 + 1000 (70: 61 to 70)
  EXPECT_EQ(completion_->Headshots->value(), 0.4f);
}

TEST_F(LevelCompletionTest, ContinueCreditsTheTotalOncePerShowing) {
  show(10, 20, 5);
  completion_->ContinueButton();
  completion_->ContinueButton();
  EXPECT_EQ(GameVariables::Coins.get(), 500 + 2200);
  // Hiding and showing the panel allows payment again. The counts are untouched in between, so the
  // second showing computes and pays the same 2200.
  panel_->setActive(false);
  panel_->setActive(true);
  completion_->ContinueButton();
  EXPECT_EQ(GameVariables::Coins.get(), 500 + 2200 + 2200);
}

TEST_F(LevelCompletionTest, TheFailedPanelPaysNothing) {
  // The counts are chosen to differ from what the panel shows: both 0.5 bars and the accuracy of
  // 50 are fixed values, while the passed formula would give (7/9 + 15/7) × 50, about 146. Only
  // the head shot bar depends on them.
  show(7, 9, 15, false);
  EXPECT_EQ(completion_->TotalCoins->text(), "Failed");
  EXPECT_EQ(completion_->Kills->value(), 0.5f);
  EXPECT_EQ(completion_->Objectives->value(), 0.5f);
  EXPECT_EQ(completion_->Headshots->value(), 2);  // the whole-number quotient 15 / 7
  EXPECT_EQ(completion_->Accuacy->value(), 50);
  EXPECT_EQ(completion_->KillsCoins->text(), "");
  completion_->ContinueButton();
  EXPECT_EQ(GameVariables::Coins.get(), 500);
  EXPECT_EQ(GameVariables::Gold.get(), 2);
  EXPECT_FALSE(gold_->activeSelf());
}

TEST_F(LevelCompletionTest, CoinsStopAtTheStoredLimit) {
  // Leaves room for 647 more coins, less than the 2200 about to be paid. The sum would pass the
  // largest 32-bit signed value, so the balance has to stop there instead of wrapping to a
  // negative one.
  GameVariables::Coins = 2147483000;
  show(10, 20, 5);
  completion_->ContinueButton();
  EXPECT_EQ(GameVariables::Coins.get(), 2147483647);
}

}  // namespace
}  // namespace game
