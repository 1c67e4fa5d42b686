/*
 * Exercises NavMeshAgent in a running engine: planning, walking, stopping, leaving the mesh and
 * sharing a limited crowd. A test changes settings_ first if it needs to, then calls start(), adds
 * geometry, bakes the mesh and places its agents, in that order, because each step builds on the
 * one before. Time passes only through run() and runUntil(). An agent counts as under way while it
 * has a path or waits for one, and many checks rest on that pair. Warnings are counted as well,
 * since repeated failures are meant to give one line only.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "nav_test_support.h"

namespace engine {
namespace {

using AgentTest = NavFixture;

TEST_F(AgentTest, WalksAroundAWallAndStopsWithinItsStoppingDistance) {
  start();
  ground();
  wall();
  bake();
  NavMeshAgent& agent = agentAt({0, 0, -5});
  agent.setStoppingDistance(0.5f);
  ASSERT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.setDestination({0, 0, 5}));
  // The destination is accepted at once but the path is planned later, so right after the call the
  // agent is pending and has no path.
  EXPECT_TRUE(agent.pathPending());
  EXPECT_FALSE(agent.hasPath());

  const Transform& transform = agent.transform();
  float widest = 0;
  bool crossedWall = false;
  bool facedMotion = true;
  // Without this flag the loop would end at once, because hasPath() is also false before the first
  // path has been planned.
  bool hadPath = false;
  const bool arrived = runUntil(
      [&] { return hadPath && !agent.hasPath(); }, 20.0,
      [&] {
        hadPath = hadPath || agent.hasPath();
        const Vector3 p = transform.position();
        widest = std::max(widest, std::abs(p.x));
        // The strip taken up by the wall: less than 6 to either side and a quarter unit deep each
        // way. Entering it would mean that the agent went through.
        crossedWall = crossedWall || (std::abs(p.x) < 6 && std::abs(p.z) < 0.25f);
        const Vector3 v = agent.velocity();
        if (std::hypot(v.x, v.z) > 1.0f) {
          // Turning is rate-limited; once under way the object faces roughly where it goes.
          const Vector3 f = transform.forward();
          // The forward vector has length 1, so the dot product divided by the speed is the cosine
          // of the angle between them. More than -0.5 allows up to 120 degrees, which leaves room
          // for slow turning but not for walking backwards.
          facedMotion = facedMotion && (f.x * v.x + f.z * v.z) > -0.5f * std::hypot(v.x, v.z);
        }
      });
  ASSERT_TRUE(arrived);
  EXPECT_FALSE(crossedWall);
  EXPECT_GT(widest, 6.0f);
  EXPECT_TRUE(facedMotion);
  // Lets the agent come to rest before its final position and speed are measured.
  run(1.0);
  const Vector3 end = transform.position();
  EXPECT_LE(flatDistance(end, {0, 0, 5}), 0.5f);
  // Beyond the wall, so the agent did not stop on the near side.
  EXPECT_GT(end.z, 0.25f);
  EXPECT_LE(agent.remainingDistance(), 0.5f);
  EXPECT_LT(agent.velocity().magnitude(), 0.01f);
  EXPECT_FALSE(agent.pathPending());
  EXPECT_EQ(warnings(), 0u);
}

TEST_F(AgentTest, AnAgentOffTheMeshSaysSoTakesNoDestinationAndStaysPut) {
  start();
  ground();
  bake();
  NavMeshAgent& agent = agentAt({40, 0, 40});
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_TRUE(logged("NavMeshAgent \"/Soldier\" is not on the navigation mesh"));
  EXPECT_FALSE(agent.setDestination({0, 0, 0}));
  // A second refusal while off the mesh adds no line; the warning count below stays at the one
  // from placing the agent.
  EXPECT_FALSE(agent.setDestination({1, 0, 0}));
  run(0.5);
  EXPECT_EQ(agent.transform().position(), Vector3(40, 0, 40));
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.pathPending());
  EXPECT_EQ(nav_->activeAgentCount(), 0);
  EXPECT_EQ(warnings(), 1u);

  // Brought near the mesh it can be placed again.
  EXPECT_TRUE(agent.warp({3, 0.5f, 3}));
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.15f);
}

TEST_F(AgentTest, ADestinationOffTheMeshIsRefusedOnceAndDropsThePath) {
  start();
  ground();
  bake();
  NavMeshAgent& agent = agentAt({0, 0, -5});
  ASSERT_TRUE(agent.setDestination({0, 0, 5}));
  run(0.5);
  // There has to be a path first, or its disappearance below would prove nothing.
  ASSERT_TRUE(agent.hasPath());

  EXPECT_FALSE(agent.setDestination({0, 0, 60}));
  // The same bad destination again is refused but not logged a second time. A different one
  // further down does add a line.
  EXPECT_FALSE(agent.setDestination({0, 0, 60}));
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.pathPending());
  EXPECT_EQ(warnings(), 1u);
  EXPECT_TRUE(logged("destination (0.00, 0.00, 60.00) is not on the navigation mesh"));
  // Gives the agent time to slow down now that it has nothing to follow.
  run(1.0);
  EXPECT_LT(agent.velocity().magnitude(), 0.01f);

  // Well above the ground counts as off the mesh too.
  EXPECT_FALSE(agent.setDestination({0, 30, 0}));
  EXPECT_EQ(warnings(), 2u);
}

TEST_F(AgentTest, DisablingLeavesTheCrowdAndEnablingPlacesTheAgentAtItsObject) {
  start();
  ground();
  bake();
  NavMeshAgent& agent = agentAt({0, 0, -5});
  ASSERT_TRUE(agent.setDestination({0, 0, 5}));
  run(0.5);
  ASSERT_EQ(nav_->activeAgentCount(), 1);

  agent.setEnabled(false);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(nav_->activeAgentCount(), 0);
  // The height of 0.8 is off the ground on purpose: while disabled, nothing may pull the object
  // back to the mesh.
  agent.transform().setPosition({-4, 0.8f, 3});
  run(0.2);
  EXPECT_EQ(agent.transform().position(), Vector3(-4, 0.8f, 3));

  agent.setEnabled(true);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_EQ(nav_->activeAgentCount(), 1);
  // The old destination does not come back with the agent; it has to be sent again.
  EXPECT_FALSE(agent.hasPath());
  const Vector3 placed = agent.transform().position();
  EXPECT_NEAR(placed.x, -4, 1e-3f);
  EXPECT_NEAR(placed.z, 3, 1e-3f);
  EXPECT_NEAR(placed.y, 0, 0.15f);
  // Shows that the agent stays where it was placed and does not drift toward its former
  // destination.
  run(0.5);
  EXPECT_NEAR(agent.transform().position().x, -4, 1e-3f);

  // The same through the object's activation.
  agent.gameObject().setActive(false);
  EXPECT_EQ(nav_->activeAgentCount(), 0);
  agent.gameObject().setActive(true);
  EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(AgentTest, AStoppedAgentKeepsItsPathAndHoldsStill) {
  start();
  ground();
  bake();
  NavMeshAgent& agent = agentAt({0, 0, -8});
  // Strong acceleration makes the agent stop quickly, so the half second after setStopped() is
  // enough for it to stand still before the position is recorded.
  agent.setAcceleration(60);
  ASSERT_TRUE(agent.setDestination({0, 0, 8}));
  run(1.0);
  agent.setStopped(true);
  run(0.5);
  const Vector3 held = agent.transform().position();
  run(1.0);
  EXPECT_LT(Vector3::Distance(agent.transform().position(), held), 1e-3f);
  // Stopping is only a brake: the path is kept, and releasing the brake continues along it without
  // a new destination.
  EXPECT_TRUE(agent.hasPath());
  EXPECT_TRUE(agent.isStopped());

  agent.setStopped(false);
  run(0.5);
  EXPECT_GT(agent.transform().position().z, held.z + 0.5f);
}

TEST_F(AgentTest, AnAgentSentToItsOwnPositionEveryFrameNeverMoves) {
  start();
  ground();
  bake();
  NavMeshAgent& agent = agentAt({2, 0, 2});
  const Vector3 spot = agent.transform().position();
  bool moved = false;
  // The condition is never true, so this runs for the full two seconds and the second function
  // does its work on each frame.
  runUntil([] { return false; }, 2.0,
           [&] {
             agent.setDestination(agent.transform().position());
             // Turning the object is a change of its transform too, and it must not be mistaken
             // for a move.
             agent.transform().LookAt(Vector3{-5, 0, 0});
             moved = moved || Vector3::Distance(agent.transform().position(), spot) > 1e-3f;
           });
  EXPECT_FALSE(moved);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(warnings(), 0u);
}

TEST_F(AgentTest, MovingTheObjectFromCodePlacesTheAgentThereAndKeepsItsDestination) {
  start();
  ground();
  bake();
  NavMeshAgent& agent = agentAt({-8, 0, -8});
  ASSERT_TRUE(agent.setDestination({8, 0, 8}));
  run(0.5);
  agent.transform().setPosition({6, 0, 6});
  // One frame is enough for the agent to notice that its object has been moved.
  run(1.0 / 60);
  EXPECT_NEAR(agent.position().x, 6, 0.2f);
  // Both conditions are needed: while a new path is being planned hasPath() can be false although
  // the agent has not arrived.
  ASSERT_TRUE(runUntil([&] { return !agent.hasPath() && !agent.pathPending(); }, 5.0));
  // The destination was given before the jump and not repeated, so arriving there shows that it
  // was kept.
  EXPECT_LT(flatDistance(agent.transform().position(), {8, 0, 8}), 0.1f);
}

TEST_F(AgentTest, BadSizesAreRaisedToTheMinimumAndTheAgentStillWalks) {
  start();
  ground();
  bake();
  struct Case {
    float radius;
    float height;
  };
  // Zero, negative and not-a-number. The last is false in every ordering comparison, so a plain
  // "less than the minimum" test would let it through.
  for (const Case& c : {Case{0, 2}, Case{-1, 0}, Case{NAN, -3}}) {
    SCOPED_TRACE(c.radius);
    // Cleared for each case, so the warning counted below belongs to this one.
    Log::clear();
    NavMeshAgent& agent = agentAt({-5, 0, 0}, "Odd");
    agent.setRadius(c.radius);
    agent.setHeight(c.height);
    EXPECT_EQ(agent.radius(), NavMeshAgent::kMinimumRadius);
    EXPECT_GE(agent.height(), NavMeshAgent::kMinimumHeight);
    EXPECT_GE(warnings(), 1u);
    ASSERT_TRUE(agent.setDestination({5, 0, 0}));
    ASSERT_TRUE(runUntil([&] { return !agent.hasPath() && !agent.pathPending(); }, 8.0));
    EXPECT_LT(flatDistance(agent.transform().position(), {5, 0, 0}), 0.1f);
    Destroy(agent.gameObject());
    // The frame after Destroy lets the agent go before the next case puts another in the same
    // place.
    run(kFrame);
  }
}

TEST_F(AgentTest, PathsBeyondTheFrameBudgetWaitPendingAndThenAllArrive) {
  // Set before start(), so the crowd begins with this small budget and cannot plan six paths in a
  // single frame.
  settings_.crowd.pathIterationsPerFrame = 8;
  start();
  ground();
  wall();
  bake();
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 6; ++i) {
    // The agents stand at x = -7.5, -4.5 and so on up to 7.5, and each is sent straight across to
    // the other side of the wall.
    agents.push_back(
        &agentAt({-7.5f + 3.0f * static_cast<float>(i), 0, -7}, "A" + std::to_string(i)));
    agents.back()->setStoppingDistance(1.0f);
    ASSERT_TRUE(agents.back()->setDestination({-7.5f + 3.0f * static_cast<float>(i), 0, 7}));
  }
  run(kFrame);
  const auto pending = std::count_if(agents.begin(), agents.end(),
                                     [](const NavMeshAgent* a) { return a->pathPending(); });
  // After one frame at most two of the six may have been planned.
  EXPECT_GE(pending, 4);
  // Without a path the distance is not known, and infinity keeps a comparison such as "distance
  // below the stopping distance" from reading as arrival. The last agent is used because it asked
  // last.
  EXPECT_TRUE(std::isinf(agents.back()->remainingDistance()));
  ASSERT_TRUE(runUntil(
      [&] {
        return std::all_of(agents.begin(), agents.end(), [](const NavMeshAgent* a) {
          return !a->pathPending() && !a->hasPath();
        });
      },
      30.0));
  for (const NavMeshAgent* a : agents) {
    // The wall lies around z = 0, so this shows that the agent got past it. The bound leaves room
    // for the stopping distance of 1 before z = 7.
    EXPECT_GT(a->transform().position().z, 4.0f) << a->gameObject().name();
  }
}

TEST_F(AgentTest, WithoutAutoBrakingTheAgentKeepsItsSpeedToTheEnd) {
  start();
  ground();
  bake();
  // The two walk on parallel lines six units apart, so neither gets in the way of the other.
  NavMeshAgent& braking = agentAt({-8, 0, -3}, "Braking");
  NavMeshAgent& coasting = agentAt({-8, 0, 3}, "Coasting");
  coasting.setAutoBraking(false);
  for (NavMeshAgent* a : {&braking, &coasting}) {
    a->setAcceleration(100);
    // Both start at x = -8, so adding 14 puts both destinations at x = 6, the number used below.
    ASSERT_TRUE(a->setDestination(a->transform().position() + Vector3{14, 0, 0}));
  }
  float brakingSpeedNearEnd = 0;
  float coastingSpeedNearEnd = 0;
  runUntil([] { return false; }, 6.0,
           [&] {
             for (auto [a, speed] : {std::pair{&braking, &brakingSpeedNearEnd},
                                     std::pair{&coasting, &coastingSpeedNearEnd}}) {
               // The highest speed is taken between 0.4 and 0.2 units before the end: near enough
               // for braking to show, and still before the agent is halted at its destination.
               const float left = 6 - a->transform().position().x;
               if (left > 0.2f && left < 0.4f) {
                 *speed = std::max(*speed, a->velocity().magnitude());
               }
             }
           });
  EXPECT_GT(coastingSpeedNearEnd, 3.0f);
  EXPECT_LT(brakingSpeedNearEnd, 2.0f);
  for (NavMeshAgent* a : {&braking, &coasting}) {
    EXPECT_FALSE(a->hasPath());
    // Without braking the agent arrives faster, but it must stop at the same place and not
    // overshoot.
    EXPECT_NEAR(a->transform().position().x, 6, 0.1f);
    EXPECT_LT(a->velocity().magnitude(), 0.01f);
  }
}

TEST_F(AgentTest, AFullCrowdLeavesTheRestOffTheMeshWithOneLine) {
  settings_.crowd.maxAgents = 2;
  start();
  ground();
  bake();
  NavMeshAgent& a = agentAt({1, 0, 0}, "A");
  NavMeshAgent& b = agentAt({2, 0, 0}, "B");
  NavMeshAgent& c = agentAt({3, 0, 0}, "C");
  NavMeshAgent& d = agentAt({4, 0, 0}, "D");
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_TRUE(b.isOnNavMesh());
  EXPECT_FALSE(c.isOnNavMesh());
  EXPECT_FALSE(d.isOnNavMesh());
  // Two agents found no room, yet only one line is logged.
  EXPECT_EQ(warnings(), 1u);
  EXPECT_TRUE(logged("Navigation crowd is full (2 agents)"));
  a.setEnabled(false);
  // An agent asks for a place when it is enabled. Disabling A frees one, and C has to be switched
  // off and on again to take it.
  c.setEnabled(false);
  c.setEnabled(true);
  EXPECT_TRUE(c.isOnNavMesh());
}

TEST_F(AgentTest, ASceneWithoutWalkableGeometryLogsOnceAndItsAgentsHaveNoPath) {
  start();
  bake();
  EXPECT_EQ(nav_->mesh(), nullptr);
  // An empty scene is no fault in itself; the line comes only once agents need a mesh.
  EXPECT_EQ(warnings(), 0u);
  NavMeshAgent& a = agentAt({0, 0, 0}, "A");
  NavMeshAgent& b = agentAt({1, 0, 0}, "B");
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_FALSE(b.isOnNavMesh());
  EXPECT_FALSE(a.setDestination({1, 0, 1}));
  EXPECT_FALSE(a.warp({1, 0, 1}));
  run(0.2);
  EXPECT_FALSE(a.hasPath());
  // Two agents, a destination and a warp failed, and still there is a single line for the scene.
  EXPECT_EQ(warnings(), 1u);
  EXPECT_TRUE(logged("Scene \"Yard\" has no walkable geometry"));

  // Geometry on a layer that is not walkable does not count either.
  settings_.build.walkableLayers = 1u << 8;
  // The old navigation is removed first, and the new one is installed with the changed settings,
  // which would otherwise not be in use.
  nav_.reset();
  nav_ = installNavigation(*engine_, settings_);
  ground();
  nav_->rebuild();
  EXPECT_EQ(nav_->mesh(), nullptr);
}

// Agents walking when the scene loads again: with the mesh kept (the same geometry) or read from
// the cache, they are placed again and then move alike, frame for frame.
TEST_F(AgentTest, AfterAKeptMeshAgentsMoveExactlyAsAfterOneReadFromTheCache) {
  auto walk = [&](bool keep) {
    // Navigation goes before the engine it was installed on, and both start afresh so that the two
    // runs have the same beginning.
    nav_.reset();
    engine_.reset();
    start();
    ground();
    wall();
    bake();
    std::vector<NavMeshAgent*> agents{&agentAt({-3, 0, -5}, "A"), &agentAt({3, 0, -5}, "B"),
                                      &agentAt({0, 0, 6}, "C")};
    for (NavMeshAgent* agent : agents) {
      EXPECT_TRUE(agent->setDestination({0, 0, 5}));
    }
    run(1.0);
    // Forgetting the kept mesh makes the next bake read the cache, although the geometry has not
    // changed.
    if (!keep) {
      nav_->forgetKeptMesh();
    }
    // The second bake stands for the scene loading again while the agents are in the middle of
    // their walk.
    bake();
    EXPECT_EQ(nav_->meshOrigin(), keep ? NavMeshOrigin::Kept : NavMeshOrigin::Cache);
    EXPECT_EQ(nav_->activeAgentCount(), 3);
    std::vector<Vector3> trace;
    for (NavMeshAgent* agent : agents) {
      EXPECT_TRUE(agent->isOnNavMesh());
      // The positions just after the reload come first, so a difference in placing would show up
      // before any walking.
      trace.push_back(agent->transform().position());
      EXPECT_TRUE(agent->setDestination({0, 0, -6}));
    }
    runUntil([] { return false; }, 4.0,
             [&] {
               // Each frame adds position and velocity for A, B and C in that order. The last
               // entry is therefore the velocity of C and the one before it the position of C,
               // which the final check of the test reads.
               for (NavMeshAgent* agent : agents) {
                 trace.push_back(agent->transform().position());
                 trace.push_back(agent->velocity());
               }
             });
    return trace;
  };
  const std::vector<Vector3> kept = walk(true);
  const std::vector<Vector3> read = walk(false);
  // Checked first, because the loop below indexes both traces by the length of one.
  ASSERT_EQ(kept.size(), read.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // Exact equality, not a tolerance: a tiny difference in the mesh or in the order of the agents
    // would grow as they walk.
    ASSERT_EQ(kept[i], read[i]) << "entry " << i;
  }
  // They did get somewhere: past the wall.
  EXPECT_LT(kept[kept.size() - 2].z, -2.0f);
}

TEST_F(AgentTest, GeometryThatIsNotWalkableBlocksButCarriesNoAgent) {
  start();
  ground();
  // Centred at height 0.5 and 1 unit high, so its top is at y = 1, where the sample below looks
  // for ground.
  source("Car", NavMeshSource::Shape::Box, {0, 0.5f, 0}, {4, 1, 4}, NavArea::NotWalkable);
  bake();
  ASSERT_NE(nav_->mesh(), nullptr);
  // Walkable, its flat top would be ground an agent could stand on.
  EXPECT_FALSE(nav_->mesh()->samplePosition({0, 1, 0}, 0.5f).has_value());
  NavMeshPath path;
  // The straight line between these points runs through the box. A path along it would have just
  // two corners, start and end, so more than two shows a way round.
  ASSERT_TRUE(nav_->mesh()->calculatePath({0, 0, -6}, {0, 0, 6}, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  EXPECT_GT(path.corners.size(), 2u);
}

// What a soldier's brain does when it sends its agent somewhere: set the destination, release the
// brakes, set the speed, then pick the movement animation from the agent's state at once; the
// next pass looks again 0.3 s later. 0 idle, 1 walk, 2 run.
class Traveller {
 public:
  static constexpr float kWalkSpeed = 1.5f;

  explicit Traveller(NavMeshAgent& agent) : agent_(agent) {}

  // Returns the animation for the state right after the order, before a single frame has run.
  int travelToPoint(Vector3 position, float speed) {
    agent_.setDestination(position);
    agent_.setStopped(false);
    agent_.setSpeed(speed);
    return animState(speed);
  }
  int animState(float speed) const {
    // A path still waiting to be planned counts as moving. Looking at hasPath() alone would give
    // idle in the frame of the order.
    const bool moving = agent_.hasPath() || agent_.pathPending();
    // With a limit of 1.5, a speed of 4 gives 2 and a speed of 1 falls through to 1. A speed of 0
    // gives 0 even with a path.
    if (speed > kWalkSpeed && moving) {
      return 2;
    }
    return speed > 0 && moving ? 1 : 0;
  }

 private:
  // Only a reference, so the agent has to outlive its traveller.
  NavMeshAgent& agent_;
};

TEST_F(AgentTest, ANewDestinationReadsAsMovingInTheSameFrameAndStillDoesAPassLater) {
  struct Case {
    const char* name;
    // Puts the agent in the state the order finds it in.
    std::function<void(NavMeshAgent&)> before;
    Vector3 destination;
    float speed;
    int expected;
  };
  // The orders find the agent in different states: never sent, on its way elsewhere, braked, or
  // just placed again. In the re-sent cases the new goal lies in the opposite corner, so the old
  // path is of no use.
  const Case cases[] = {
      {"fresh agent, walking", [](NavMeshAgent&) {}, {0, 0, 7}, 1.0f, 1},
      {"fresh agent, running", [](NavMeshAgent&) {}, {0, 0, 7}, 4.0f, 2},
      {"re-sent while under way",
       [this](NavMeshAgent& a) {
         a.setDestination({7, 0, -7});
         run(0.5);
       },
       {-7, 0, 7},
       4.0f,
       2},
      {"stopped, then sent on",
       [this](NavMeshAgent& a) {
         a.setDestination({7, 0, -7});
         run(0.5);
         // Leaves the brake on, so the order works only if travelToPoint() releases it.
         a.setStopped(true);
         run(0.5);
       },
       {-7, 0, 7},
       1.0f,
       1},
      {"re-enabled in the same frame, as a spawned soldier is",
       [](NavMeshAgent& a) {
         a.setEnabled(false);
         a.setEnabled(true);
       },
       {0, 0, 7},
       4.0f,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new engine and mesh, so an agent or a log line from the last one cannot
    // affect it.
    nav_.reset();
    engine_.reset();
    Log::clear();
    start();
    ground();
    wall();
    bake();
    NavMeshAgent& agent = agentAt({0, 0, -7});
    agent.setAcceleration(60);
    c.before(agent);
    Traveller traveller(agent);
    // Read after the preparation, since that may already have moved the agent.
    const Vector3 from = agent.transform().position();
    EXPECT_EQ(traveller.travelToPoint(c.destination, c.speed), c.expected);
    run(0.3);
    EXPECT_EQ(traveller.animState(c.speed), c.expected);
    // The animation alone could claim movement while the agent stands; this checks that it really
    // went somewhere.
    EXPECT_GT(Vector3::Distance(agent.transform().position(), from), 0.1f);
    EXPECT_EQ(warnings(), 0u);
  }
}

TEST_F(AgentTest, ABurstOfOrdersBeyondThePlanningBudgetReadsAsMovingForEveryAgent) {
  // A small budget, set before start(), so that twelve orders given together cannot be planned in
  // one frame.
  settings_.crowd.pathIterationsPerFrame = 8;
  start();
  ground();
  wall();
  bake();
  std::vector<Traveller> travellers;
  for (int i = 0; i < 12; ++i) {
    // From -8 in steps of 1.4 up to 7.4, and each agent is sent across the wall at the same x.
    const float x = -8.0f + 1.4f * static_cast<float>(i);
    travellers.emplace_back(agentAt({x, 0, -7}, "S" + std::to_string(i)));
  }
  for (std::size_t i = 0; i < travellers.size(); ++i) {
    const float x = -8.0f + 1.4f * static_cast<float>(i);
    EXPECT_EQ(travellers[i].travelToPoint({x, 0, 7}, 1.0f), 1) << i;
  }
  run(0.3);
  for (std::size_t i = 0; i < travellers.size(); ++i) {
    // By now some agents walk while others may still wait for their path. Both must read as
    // walking, or soldiers would stand idle in the middle of an order.
    EXPECT_EQ(travellers[i].animState(1.0f), 1) << i;
  }
}

TEST_F(AgentTest, AnOrderToWhereTheAgentStandsReadsAsIdle) {
  start();
  ground();
  bake();
  NavMeshAgent& agent = agentAt({2, 0, 2});
  Traveller traveller(agent);
  // The speed of 4 would give running if the agent were under way, so 0 shows that an order to its
  // own place leaves neither a path nor a pending one.
  EXPECT_EQ(traveller.travelToPoint(agent.transform().position(), 4.0f), 0);
  run(0.3);
  EXPECT_EQ(traveller.animState(4.0f), 0);
}

}  // namespace
}  // namespace engine
