/*
 * Checks what happens at the moment a combat object is switched on: the kill tally restarts, the
 * vision button is refilled and the pickups are shown. The fixture wires the counter to the HUD
 * while its object is still off, and each test sets the inputs and then activates it. Tally and
 * shutdown flag are static, so they pass from one test to the next unless put back.
 */
#include "campaign/enemey_counter.h"

#include <gtest/gtest.h>

#include "enemies/oultline_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/settings_store.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "state/game_variables.h"

namespace game {
namespace {

// A level's combat start: the kill counter with its two tally texts, the HUD's vision button
// and the pickups of the previous and the current part of the level.
class EnemeyCounterTest : public ::testing::Test {
 protected:
  // The combat object is switched off before the counter is added to it, so its start-up can't run
  // against empty fields; it waits for the test's setActive(true). The pickups start hidden too,
  // so finding one active proves that the counter showed it.
  EnemeyCounterTest() {
    engine::Log::setEcho(false);
    engine::SettingsStore::setCurrent(&store_);
    auto& scene = engine_.scenes().replaceWithEmpty("mission");
    engine::GameObject& hud = scene.createRoot("Hud");
    engine::GameObject& visionObject = hud.addChild("Vision");
    vision_ = &visionObject.addComponent<OultlineController>();
    bar_ = &visionObject.addChild("Bar").addComponent<engine::Image>();
    count_ = &visionObject.addChild("Badge").addChild("Count").addComponent<engine::Text>();
    vision_->radialBar = bar_;
    vision_->mytext = count_;
    txt1_ = &hud.addChild("Tally1").addComponent<engine::Text>();
    txt2_ = &hud.addChild("Tally2").addComponent<engine::Text>();
    last_ = &scene.createRoot("PickUpLast");
    last_->setActive(false);
    current_ = &scene.createRoot("PickUpCurrent");
    current_->setActive(false);
    combat_ = &scene.createRoot("Combat");
    combat_->setActive(false);
    counter_ = &combat_->addComponent<EnemeyCounter>();
    counter_->txt1 = txt1_;
    counter_->txt2 = txt2_;
    counter_->ocObj = &visionObject;
    counter_->pickUpLast = last_;
    counter_->pickUpCurrent = current_;
  }
  // Statics outlive the fixture and would leak into the next test. The store is detached here
  // because the destructor body runs while store_ still exists; afterwards the global pointer
  // would dangle.
  ~EnemeyCounterTest() override {
    EnemeyCounter::enemykilled = 0;
    EnemeyCounter::enemyCount = 0;
    OultlineController::shutdown = false;
    engine::SettingsStore::setCurrent(nullptr);
  }

  engine::SettingsStore store_;
  engine::Engine engine_;
  OultlineController* vision_ = nullptr;
  engine::Image* bar_ = nullptr;
  engine::Text* count_ = nullptr;
  engine::Text* txt1_ = nullptr;
  engine::Text* txt2_ = nullptr;
  engine::GameObject* last_ = nullptr;
  engine::GameObject* current_ = nullptr;
  engine::GameObject* combat_ = nullptr;
  EnemeyCounter* counter_ = nullptr;
};

TEST_F(EnemeyCounterTest, CombatStartResetsTheTallyAndTheVisionCharges) {
  GameVariables::Vission = 2;
  EnemeyCounter::enemykilled = 5;
  OultlineController::shutdown = true;
  bar_->setFillAmount(0.4f);
  counter_->Totalenemeycount = 8;
  combat_->setActive(true);
  EXPECT_EQ(EnemeyCounter::enemykilled, 0);
  EXPECT_EQ(EnemeyCounter::enemyCount, 8);
  EXPECT_EQ(txt1_->text(), "0/8");
  EXPECT_EQ(txt2_->text(), "0/8");
  EXPECT_EQ(counter_->OC.get(), vision_);
  EXPECT_EQ(count_->text(), "2");
  EXPECT_FALSE(OultlineController::shutdown);
  EXPECT_EQ(bar_->fillAmount(), 0);
}

TEST_F(EnemeyCounterTest, TheFirstPartOfALevelHasNoEarlierPickupToRestore) {
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "first part" : "later part");
    last_->setActive(false);
    current_->setActive(false);
    combat_->setActive(false);
    // Set while the combat object is off, because the flag is read on activation. Switching the
    // object off and on again is enough to repeat the start, so one counter serves both passes.
    counter_->isFirstScene = first;
    combat_->setActive(true);
    EXPECT_EQ(last_->activeSelf(), !first);
    EXPECT_TRUE(current_->activeSelf());
  }
}

}  // namespace
}  // namespace game
