/*
 * Checks that the pause button stops the game's clock, shows the panel and marks the avatar as
 * paused, and that the next press undoes all three. Clicks go through the component registry by
 * class and operation name, so the fixture registers the campaign components first. The time scale
 * is global to the engine, and each test sets its own before clicking.
 */
#include "campaign/mob_ui_handler.h"

#include <gtest/gtest.h>

#include "campaign/register_campaign.h"
#include "platform/engine/component_class.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/shooter/player_avatar.h"

namespace game {
namespace {

class MobUiHandlerTest : public ::testing::Test {
 protected:
  MobUiHandlerTest() : scene_(engine_.scenes().replaceWithEmpty("Mission")) {
    engine::Log::setEcho(false);
    engine::Log::clear();
    registerCampaignComponents();
    engine::GameObject& player = scene_.createRoot("Player");
    avatar_ = &player.addComponent<engine::shooter::PlayerAvatar>();
    panel_ = &scene_.createRoot("PausePanel");
    panel_->setActive(false);
    engine::GameObject& button = scene_.createRoot("PauseButton");
    handler_ = &button.addComponent<MobUiHandler>();
    // Both references are set before the first frame, by the end of which the handler has found
    // the avatar on the player.
    handler_->playerObj = &player;
    handler_->PausePanel = panel_;
    engine_.frame(1.0 / 60.0);
  }

  // The pause button's click, as the scene binds it.
  void click() {
    const engine::Operation* pause =
        engine::ComponentRegistry::instance().find("MobUiHandler")->findOperation("PauseBtn");
    ASSERT_NE(pause, nullptr);
    pause->call(*handler_, {});
  }

  // Must stay declared before scene_, which the constructor initialises from it; members are built
  // in declaration order.
  engine::Engine engine_;
  engine::Scene& scene_;
  engine::shooter::PlayerAvatar* avatar_ = nullptr;
  engine::GameObject* panel_ = nullptr;
  MobUiHandler* handler_ = nullptr;
};

TEST_F(MobUiHandlerTest, TwoPressesRestoreTheTimeScaleInForceBeforeTheFirst) {
  EXPECT_EQ(handler_->AvatarComponent.get(), avatar_);
  engine::Time::setTimeScale(0.5f);
  click();
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(avatar_->paused);
  EXPECT_EQ(avatar_->savedTimeScale, 0.5f);
  EXPECT_TRUE(panel_->activeSelf());

  // Frames go by while paused; the game's clock stands still.
  const float now = engine::Time::time();
  engine_.frame(1.0 / 60.0);
  EXPECT_EQ(engine::Time::time(), now);

  click();
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  EXPECT_FALSE(avatar_->paused);
  EXPECT_FALSE(panel_->activeSelf());
}

TEST_F(MobUiHandlerTest, APressAtTimeScaleZeroResumesFromTheSavedValue) {
  avatar_->savedTimeScale = 1;
  // A scale of 0 counts as already paused, so this first press resumes to the saved 1 and does not
  // pause again.
  engine::Time::setTimeScale(0);
  click();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(panel_->activeSelf());
}

TEST_F(MobUiHandlerTest, WithoutAPlayerThePauseStillToggles) {
  handler_->playerObj.reset();
  // Called again by hand so that the lookup runs without a player. The 0.8 below must then come
  // back with no avatar found to keep it.
  handler_->Start();
  EXPECT_EQ(engine::Log::count("MobUiHandler on /PauseButton: playerObj has no PlayerAvatar; the "
                               "pause button still pauses"),
            1u);
  engine::Time::setTimeScale(0.8f);
  click();
  EXPECT_EQ(engine::Time::timeScale(), 0);
  click();
  EXPECT_EQ(engine::Time::timeScale(), 0.8f);
}

}  // namespace
}  // namespace game
