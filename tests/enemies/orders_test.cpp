/*
 * Gives orders to soldiers and checks what they do and say: following, staying, walking to a post
 * and changing sides. The tests call the AI's order methods directly instead of pressing keys, and
 * the simulated time they let pass between calls matters, since it decides whether a press is
 * obeyed and whether it counts toward a joke. Which line was spoken is told from the clip left on
 * the voice source.
 */
#include <gtest/gtest.h>

#include <memory>

#include "enemies/ai.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/nav/nav_mesh_agent.h"
#include "soldier_field_fixture.h"

namespace game {
namespace {

using engine::Vector3;

class OrdersTest : public SoldierFieldFixture {
 protected:
  // A friendly soldier ahead of the player that takes his orders, with its lines.
  AI& ally(Vector3 position = {1, 0, 4}) {
    return soldier(position, 180, [this](AI& s) {
      s.factionNum = 1;
      s.followOnUse = true;
      s.standWatch = true;
      // Both variants of a line share one clip, so the tests hold whichever of the two is picked.
      s.stayFx1 = stay_;
      s.stayFx2 = stay_;
      s.followFx1 = follow_;
      s.followFx2 = follow_;
      s.jokeFx = joke_;
    });
  }
  // Compares by identity: the pointer must be that of a clip held by the fixture.
  const engine::AudioClip* voiceClip(const AI& s) const { return s.vocalFx->clip().get(); }

  std::shared_ptr<const engine::AudioClip> stay_ = quietClip("Stay", 0.4f);
  std::shared_ptr<const engine::AudioClip> follow_ = quietClip("Follow", 0.4f);
  std::shared_ptr<const engine::AudioClip> joke_ = quietClip("Joke", 3);
};

TEST_F(OrdersTest, TwoUsePressesWithinHalfASecondToggleFollowingOnce) {
  AI& s = ally();
  seconds(1);
  s.CommandNPC();
  EXPECT_TRUE(s.followPlayer);
  EXPECT_EQ(voiceClip(s), follow_.get());
  seconds(0.3);
  s.CommandNPC();
  EXPECT_TRUE(s.followPlayer) << "the second press came too soon";
  // The third press comes 0.6 s after the first but 0.3 s after the second. That it works shows
  // that a refused press does not restart the wait.
  seconds(0.3);
  s.CommandNPC();
  EXPECT_FALSE(s.followPlayer);
  EXPECT_EQ(voiceClip(s), stay_.get());
  EXPECT_EQ(s.startPosition, s.transform().position()) << "its new post";
}

TEST_F(OrdersTest, AUsePressWhileShootingTogglesFollowingWithoutTurning) {
  AI& s = ally();
  seconds(1);
  // Pretends that a shot is under way; the order follows with no frame between, so the soldier
  // cannot change the flag first.
  s.attackFinished = false;
  s.CommandNPC();
  frames(2);
  EXPECT_TRUE(s.followPlayer);
  EXPECT_FALSE(s.turning);
  s.attackFinished = true;
  seconds(0.6);
  s.CommandNPC();
  frames(2);
  EXPECT_TRUE(s.turning) << "turns to the player once no shot runs";
}

TEST_F(OrdersTest, ATurnTowardAPointStraightAlongAnAxisEndsAtOnce) {
  // At x = 0 the player is straight along z, unlike the default x = 1, from which the turn takes
  // longer.
  AI& s = ally({0, 0, 4});
  seconds(1);
  s.CommandNPC();
  frames(2);
  EXPECT_TRUE(s.followPlayer);
  EXPECT_FALSE(s.turning) << "the player lies exactly along z from the soldier";
}

TEST_F(OrdersTest, TheThirtyFourthQuickPressPlaysAJokeAndNoLinePlaysOverIt) {
  AI& s = ally();
  seconds(1);
  const float before = s.jokePlaying;
  for (int press = 1; press <= 33; ++press) {
    s.CommandNPC();
    // Keeps each press within half a second of the last, so the count goes on growing even though
    // most toggles are refused.
    seconds(0.1);
  }
  EXPECT_EQ(s.jokeCount, 33);
  EXPECT_EQ(s.jokePlaying, before) << "33 presses are not enough";
  s.CommandNPC();
  EXPECT_EQ(s.jokePlaying, now());
  EXPECT_EQ(voiceClip(s), joke_.get());
  EXPECT_EQ(s.jokeCount, 0);

  // Long enough for the next order to be obeyed, while the 3 s joke is still playing.
  seconds(0.6);
  const bool following = s.followPlayer;
  s.CommandNPC();
  EXPECT_NE(s.followPlayer, following) << "the order still takes effect";
  EXPECT_EQ(voiceClip(s), joke_.get()) << "but its line waits for the joke";
}

TEST_F(OrdersTest, APauseOfHalfASecondResetsTheJokeCounter) {
  AI& s = ally();
  seconds(1);
  for (int press = 0; press < 5; ++press) {
    s.CommandNPC();
    seconds(0.1);
  }
  EXPECT_EQ(s.jokeCount, 5);
  seconds(0.6);
  s.CommandNPC();
  // The late press itself is not counted: the result is 0, not 1.
  EXPECT_EQ(s.jokeCount, 0);
}

TEST_F(OrdersTest, AnOrderToWalkTakesAGuardToItsNewPostAtWalkingSpeed) {
  player().transform().setPosition({0, 0.92f, -35});
  AI& s = soldier({0, 0, 10}, 0, [](AI& g) {
    g.standWatch = true;
    g.factionNum = 1;
  });
  seconds(1);
  const Vector3 post{6, 0, 10};
  s.GoToPosition(post, false);
  EXPECT_TRUE(s.cancelRotate);
  seconds(1);
  EXPECT_FALSE(s.orderedMove);
  EXPECT_EQ(s.agent->speed(), s.walkSpeed);
  seconds(4);
  Vector3 offset = s.transform().position() - post;
  offset.y = 0;
  EXPECT_LT(offset.magnitude(), s.pickNextDestDist);
}

TEST_F(OrdersTest, ChangingFactionDropsTheTargetAndEndsTheEngagement) {
  AI& s = soldier({0, 0, 12}, 180, [](AI& g) { g.standWatch = true; });
  seconds(2.5);
  ASSERT_EQ(s.target.get(), &player());
  s.ChangeFaction(1);
  EXPECT_EQ(s.target.get(), nullptr);
  EXPECT_EQ(s.factionNum, 1);
  // Leaves time for new looks around and for a shot under way to end before lastShot is read.
  seconds(2.5);
  EXPECT_EQ(s.target.get(), nullptr) << "a friendly soldier leaves the player alone";
  const float lastShot = s.attackTime;
  seconds(2);
  EXPECT_EQ(s.attackTime, lastShot);
}

}  // namespace
}  // namespace game
