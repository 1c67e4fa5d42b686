/*
 * Puts soldiers on the headless field and checks how they patrol, chase, shoot and leave an
 * engagement. A test makes its soldier with the settings it needs, lets simulated frames pass,
 * then reads the soldier's own fields; nothing waits on real time. The patrol tests move the
 * player away first, since a player in reach would pull the soldier off its route. The engagement
 * tests first assert that a target was taken, so that a later loss of it means something.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/ai.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/shooter/patrol_route.h"
#include "soldier_field_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

class BehaviourTest : public SoldierFieldFixture {
 protected:
  // The player out of every soldier's reach, so that soldiers only walk their routes.
  void sendPlayerAway() { player().transform().setPosition({0, 0.92f, -35}); }
  // The name must be that of a root object in the field scene that carries a PatrolRoute; the
  // result of the lookup is dereferenced unchecked.
  engine::shooter::PatrolRoute& route(const std::string& name) {
    return *find("/" + name)->getComponent<engine::shooter::PatrolRoute>();
  }
  // The waypoints a patrolling soldier heads for, in order, over `duration` seconds.
  std::vector<int> walk(AI& s, double duration) {
    std::vector<int> visited;
    // Counts 60 frames to the second, so 26 s is 1560 frames. Time passes here, which is why a
    // caller may use walk() just to wait.
    for (int frame = 0; frame < static_cast<int>(duration * 60); ++frame) {
      frames(1);
      const GameObject* point = s.curWayPoint.get();
      // -1 stands for a moment without a waypoint, and such frames are skipped.
      const int index = point != nullptr ? s.patrolRoute->indexOf(point->transform()) : -1;
      // Records changes, not frames: waypoints seen as 0, 0, none, 0, 1 give {0, 1}.
      if (index >= 0 && (visited.empty() || visited.back() != index)) {
        visited.push_back(index);
      }
    }
    return visited;
  }
  static void setLayerOfTree(GameObject& object, int layer) {
    object.setLayer(layer);
    for (const auto& child : object.children()) {
      setLayerOfTree(*child, layer);
    }
  }
  // Both vectors are copies, so clearing their heights leaves the caller's positions alone. The
  // player's origin is 0.92 m up, which would otherwise count as distance.
  static float flat(Vector3 a, Vector3 b) {
    a.y = 0;
    b.y = 0;
    return Vector3::Distance(a, b);
  }
};

TEST_F(BehaviourTest, ThePatrolWalksItsRouteBackAndForth) {
  sendPlayerAway();
  AI& s = soldier({-6, 0, 12}, 0, [&](AI& p) { p.patrolRoute = &route("Route"); });
  const std::vector<int> visited = walk(s, 26);
  // Stops the test here on a short walk, because begin() + 5 below would run past the end.
  ASSERT_GE(visited.size(), 5u);
  EXPECT_EQ(std::vector<int>(visited.begin(), visited.begin() + 5),
            (std::vector<int>{0, 1, 2, 1, 0}));
  EXPECT_EQ(s.speedAmt, s.walkSpeed) << "walks between waypoints";
}

TEST_F(BehaviourTest, PickNextWaypointTurnsAtBothEndsOfAFourPointRoute) {
  sendPlayerAway();
  AI& s = soldier({-6, 0, 20}, 90, [&](AI& p) { p.standWatch = true; });
  GameObject& routeObject = host_->scenes().activeScene().createRoot("Four");
  auto& four = routeObject.addComponent<engine::shooter::PatrolRoute>();
  for (int i = 0; i < 4; ++i) {
    four.waypoints.emplace_back(&routeObject.addChild("P" + std::to_string(i)));
  }
  s.patrolRoute = &four;
  std::vector<int> order{0};
  for (int step = 0; step < 8; ++step) {
    // The call passes just the index, yet 1 must lead to 2 on the way out and to 0 on the way
    // back. The soldier therefore has to remember its direction between calls, and the calls must
    // come in walking order.
    order.push_back(four.indexOf(*s.PickNextWaypoint(order.back())));
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1, 2}));
}

TEST_F(BehaviourTest, PatrolOnceStopsAtTheLastWaypointAndGuardsIt) {
  sendPlayerAway();
  AI& s = soldier({-6, 0, 12}, 0, [&](AI& p) {
    p.patrolRoute = &route("Route");
    p.patrolOnce = true;
  });
  const std::vector<int> visited = walk(s, 20);
  // Compares the whole list, so a step back to point 1 within the 20 s would fail.
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
  const Vector3 last = find("/Route/Point3")->transform().position();
  // startPosition is the post a guard holds; finishing the route has to move it to the last
  // waypoint.
  EXPECT_EQ(s.startPosition, last);
  EXPECT_LT(flat(s.transform().position(), last), s.pickNextDestDist);
}

TEST_F(BehaviourTest, ASingleWaypointRouteIsWalkedOnceAndThenGuarded) {
  sendPlayerAway();
  AI& s = soldier({-10, 0, 14}, 0, [&](AI& p) { p.patrolRoute = &route("OnePoint"); });
  seconds(6);
  const Vector3 point = find("/OnePoint/Point1")->transform().position();
  EXPECT_EQ(s.startPosition, point);
  EXPECT_LT(flat(s.transform().position(), point), s.pickNextDestDist);
  seconds(3);
  EXPECT_LT(flat(s.transform().position(), point), s.pickNextDestDist) << "stays on its post";
}

TEST_F(BehaviourTest, ASpawnedSoldierWalksOnceItReachesAWaypoint) {
  sendPlayerAway();
  AI& s = soldier({-20, 0, 20}, 90, [&](AI& p) {
    p.patrolRoute = &route("Route");
    p.spawned = true;
    // Starts as a runner, so that the flag found true later must have been set on the way.
    p.walkOnPatrol = false;
  });
  s.StartCoroutine(s.SpawnNPC());
  seconds(1);
  EXPECT_EQ(s.agent->speed(), s.runSpeed) << "runs to its first waypoint";
  walk(s, 6);
  EXPECT_TRUE(s.walkOnPatrol);
  seconds(0.6);
  EXPECT_EQ(s.speedAmt, s.walkSpeed);
}

TEST_F(BehaviourTest, TheHunterRunsAtThePlayerFromAfar) {
  AI& s = soldier({0, 0, 38}, 0, [](AI& h) {
    h.huntPlayer = true;
    // A value other than the 2 expected below, which shows that the hunter sets its own faction.
    h.factionNum = 3;
  });
  seconds(1);
  EXPECT_EQ(s.factionNum, 2);
  EXPECT_EQ(s.attackRange, 2048.0f);
  EXPECT_EQ(s.target.get(), &player());
  const float start = flat(s.transform().position(), player().transform().position());
  seconds(3);
  // Closing more than 10 m in 3 s takes over 3.3 m/s on average.
  EXPECT_LT(flat(s.transform().position(), player().transform().position()), start - 10);
  EXPECT_EQ(s.agent->speed(), s.runSpeed);
}

TEST_F(BehaviourTest, AGuardChasesBeyondShootingRangeAndStopsToShootWithinIt) {
  AI& s = soldier({0, 0, 22}, 180, [](AI& g) { g.standWatch = true; });
  seconds(2.2);
  ASSERT_EQ(s.target.get(), &player());
  EXPECT_FALSE(s.agent->isStopped()) << "chases from beyond 15 m";
  seconds(4);
  EXPECT_LT(flat(s.transform().position(), player().transform().position()), s.shootRange + 1);
  // A soldier that has not fired holds a negative attackTime (-16), so a positive one proves a
  // shot.
  EXPECT_GT(s.attackTime, 0.0f) << "has fired once in range and facing the player";
}

// Engagements end in three ways: the target leaves the range, the alert runs out without sight,
// or the target soldier is disabled.
TEST_F(BehaviourTest, AnEngagementEndsWhenTheTargetLeavesTheRange) {
  AI& s = soldier({0, 0, 12}, 180, [](AI& g) {
    g.standWatch = true;
    // With both speeds at zero the guard cannot follow, and the distance changes by the player's
    // move alone.
    g.walkSpeed = 0;
    g.runSpeed = 0;
  });
  seconds(2.5);
  ASSERT_EQ(s.target.get(), &player());
  ASSERT_TRUE(s.targetVisible);
  // From 12 m ahead to 30 m behind the origin makes 42 m, well outside the guard's range.
  player().transform().setPosition({0, 0.92f, -30});
  // A shot under way (at most 1.45 s) finishes before the next poll looks at the range.
  seconds(1.8);
  EXPECT_EQ(s.target.get(), nullptr);
}

TEST_F(BehaviourTest, AnEngagementEndsWhenTheAlertRunsOutWithoutSight) {
  // The player's body off the sight layers: the wall alone decides what the guard sees.
  setLayerOfTree(player(), 1);
  AI& s = soldier({0, 0, 12}, 180, [](AI& g) {
    g.standWatch = true;
    g.walkSpeed = 0;
    g.runSpeed = 0;
    g.alertSnds.push_back(quietClip("Alert", 0.5f));
  });
  seconds(2.5);
  ASSERT_TRUE(s.targetVisible) << "a target off the sight layers counts as seen";
  ASSERT_TRUE(s.alertTaunt) << "the engagement began with its alert line";
  // The wall stands 6 m ahead of the player, halfway to the guard at 12 m.
  find("/Wall")->setActive(true);
  // A shot under way finishes before the next look.
  seconds(2);
  EXPECT_FALSE(s.targetVisible);
  EXPECT_TRUE(s.alertTaunt) << "still searching while alert";
  // timeout is a point in time, not a remaining duration: the alert lasts while it lies ahead of
  // the clock.
  EXPECT_GT(s.timeout, now());
  seconds(6);
  EXPECT_LE(s.timeout, now());
  EXPECT_FALSE(s.alertTaunt) << "the engagement is over";
  EXPECT_FALSE(s.heardPlayer);
}

TEST_F(BehaviourTest, AnEngagementEndsWhenTheTargetSoldierIsDisabled) {
  sendPlayerAway();
  AI& enemy = soldier({0, 0, 10}, 180, [](AI& g) {
    g.standWatch = true;
    g.factionNum = 2;
  });
  AI& ally = soldier({0, 0, 0}, 0, [](AI& g) {
    g.standWatch = true;
    g.factionNum = 1;
  });
  seconds(2.5);
  ASSERT_EQ(ally.TargetAIComponent.get(), &enemy);
  ASSERT_EQ(ally.target.get(), &enemy.gameObject());
  // Disables the AI component; its game object stays active and in place, so the ally must notice
  // the component's state.
  enemy.setEnabled(false);
  seconds(2);
  EXPECT_FALSE(ally.targetVisible);
  // Read after 2 s, longer than a shot under way can last, so a late finish cannot change it
  // afterwards.
  const float lastShot = ally.attackTime;
  seconds(3);
  EXPECT_EQ(ally.attackTime, lastShot) << "no more shots at a disabled soldier";
  EXPECT_FALSE(ally.targetVisible);
}

}  // namespace
}  // namespace game
