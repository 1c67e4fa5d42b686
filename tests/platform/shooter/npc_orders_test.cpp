#include <gtest/gtest.h>

#include "npc_test_support.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/shooter/move_order_trigger.h"
#include "platform/shooter/patrol_route.h"

namespace engine::shooter {
namespace {

// Counts the bodies the physics reports entering its object's trigger.
class EntryCounter final : public Component {
 public:
  void OnTriggerEnter(Component& /*other*/) override { ++entries; }
  int entries = 0;
};

// A friendly soldier, two trigger volumes that lead the player on, and the player walking into
// them (moved there; the physics step reports the entry).
class MoveOrderTest : public NpcFixture {
 protected:
  MoveOrderTest()
      : motor_(player({0, 0, 0})),
        guide_(soldier("Guide", {0, 0, 10}, 1, &motor_)),
        first_(trigger("FirstLeg", {0, 0, 20}, {0, 0, 30})),
        last_(trigger("LastLeg", {0, 0, 40}, {0, 0, 50})) {
    guide_.followPlayer = true;
    last_.releaseLead = true;
    last_.requireFollowed = true;
  }

  MoveOrderTrigger& trigger(const std::string& name, Vector3 at, Vector3 goal) {
    GameObject& volume = object(name, at);
    auto& box = volume.addComponent<physics::BoxCollider>();
    box.setSize({4, 4, 4});
    box.setIsTrigger(true);
    auto& t = volume.addComponent<MoveOrderTrigger>();
    t.npcToMove = &guide_;
    t.movePosition = &object(name + "Goal", goal);
    return t;
  }
  // The player steps into a volume; the next physics step reports it.
  void walkInto(const MoveOrderTrigger& t) {
    motor_.transform().setPosition(t.transform().position());
    frames(2);
  }

  PlayerMotor& motor_;
  SoldierState& guide_;
  MoveOrderTrigger& first_;
  MoveOrderTrigger& last_;
};

TEST_F(MoveOrderTest, TheSoldierLeadsThePlayerAlongItsTriggers) {
  // The last leg waits for the player to have followed the soldier.
  walkInto(last_);
  EXPECT_FALSE(last_.done());
  EXPECT_FALSE(guide_.orderedMove);

  walkInto(first_);
  EXPECT_TRUE(first_.done());
  EXPECT_EQ(guide_.startPosition, (Vector3{0, 0, 30}));
  EXPECT_TRUE(guide_.orderedMove);
  EXPECT_TRUE(guide_.leadPlayer);
  EXPECT_TRUE(guide_.followed);

  // While it leads, the group move order passes it by.
  roster_->groupMoveOrder({9, 0, 9});
  EXPECT_EQ(guide_.startPosition, (Vector3{0, 0, 30}));
  EXPECT_TRUE(guide_.followPlayer);

  walkInto(last_);
  EXPECT_TRUE(last_.done());
  EXPECT_EQ(guide_.startPosition, (Vector3{0, 0, 50}));
  EXPECT_FALSE(guide_.leadPlayer);
  EXPECT_FALSE(guide_.followed);

  // Each trigger acts once.
  guide_.GoToPosition({1, 0, 1}, false);
  walkInto(first_);
  EXPECT_EQ(guide_.startPosition, (Vector3{1, 0, 1}));
}

TEST_F(MoveOrderTest, OnlyThePlayerSetsItOffAndADeadSoldierIsNotMoved) {
  auto& entries = first_.gameObject().addComponent<EntryCounter>();
  GameObject& stranger = object("Stranger", {0, 0, 0});
  stranger.addComponent<physics::BoxCollider>();
  stranger.addComponent<physics::Rigidbody>().setIsKinematic(true);
  stranger.transform().setPosition(first_.transform().position());
  frames(2);
  ASSERT_EQ(entries.entries, 1);
  EXPECT_FALSE(first_.done());

  guide_.setEnabled(false);
  first_.Order();
  EXPECT_FALSE(first_.done());
  EXPECT_FALSE(guide_.orderedMove);
}

using PatrolRouteTest = NpcFixture;

TEST_F(PatrolRouteTest, WaypointsInOrderOrTheRoutesChildren) {
  GameObject& routeObject = object("Route", {0, 0, 0});
  routeObject.setActive(false);
  for (const char* name : {"A", "B", "C"}) {
    routeObject.addChild(name);
  }
  auto& route = routeObject.addComponent<PatrolRoute>();
  routeObject.setActive(true);
  ASSERT_EQ(route.waypointCount(), 3u);
  EXPECT_EQ(route.waypoint(1)->gameObject().name(), "B");
  EXPECT_EQ(route.indexOf(*route.waypoint(2)), 2);
  EXPECT_EQ(route.waypoint(3), nullptr);
  EXPECT_EQ(route.indexOf(routeObject.transform()), -1);

  // A listed route keeps its own order; a destroyed waypoint reads as missing.
  GameObject& listedObject = object("Listed", {0, 0, 0});
  listedObject.setActive(false);
  auto& listed = listedObject.addComponent<PatrolRoute>();
  GameObject& far = object("Far", {9, 0, 9});
  GameObject& near = object("Near", {1, 0, 1});
  listed.waypoints = {&far, &near};
  listedObject.setActive(true);
  EXPECT_EQ(listed.waypoint(0), &far.transform());
  Destroy(far);
  frames(1);
  EXPECT_EQ(listed.waypoint(0), nullptr);
  EXPECT_EQ(listed.indexOf(near.transform()), 1);
}

}  // namespace
}  // namespace engine::shooter
