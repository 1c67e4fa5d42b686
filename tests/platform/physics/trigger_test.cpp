/*
 * Checks when trigger volumes report enter and exit, and to whom. The objects carry a TriggerLog
 * that writes to one shared journal, and take() hands over the journal and empties it, so each
 * expectation covers what happened since the last one. Overlaps are noticed when a frame runs, so
 * a test changes something, runs frames and then reads the journal. The order of lines matters
 * where ElementsAre is used: the trigger's own line comes before the other object's.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/engine/transform.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace engine::physics {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Journal = std::vector<std::string>;

// Writes "<own object> enter <other object>" and "... exit ..." for each callback.
class TriggerLog : public Component {
 public:
  // The journal is held by reference and must outlive the component. onEnter may be left out.
  explicit TriggerLog(Journal& journal, std::function<void(Component&)> onEnter = {})
      : journal_(journal), onEnter_(std::move(onEnter)) {}

  void OnTriggerEnter(Component& other) override {
    journal_.push_back(gameObject().name() + " enter " + other.gameObject().name());
    // Calling an empty std::function throws, hence the check. The line is written before the hook
    // runs, so an entry is recorded even if the hook switches off or destroys an object.
    if (onEnter_) {
      onEnter_(other);
    }
  }
  void OnTriggerExit(Component& other) override {
    journal_.push_back(gameObject().name() + " exit " + other.gameObject().name());
  }

 private:
  Journal& journal_;
  std::function<void(Component&)> onEnter_;
};

class TriggerFixture : public PhysicsFixture {
 protected:
  // The zone covers -1 to 1 in each axis and the walker is 0.25 to each side of its centre, so
  // they start well apart.
  TriggerFixture() {
    zone = &box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->setIsTrigger(true);
    zone->gameObject().addComponent<TriggerLog>(journal);
    walker = &box("Walker", {-5, 0, 0}, {0.5f, 0.5f, 0.5f});
    walker->gameObject().addComponent<TriggerLog>(journal);
  }

  void place(Vector3 position) {
    walker->transform().setPosition(position);
    frames(1);
  }

  Journal take() { return std::exchange(journal, {}); }

  Journal journal;
  BoxCollider* zone = nullptr;
  BoxCollider* walker = nullptr;
};

TEST_F(TriggerFixture, EnterAndExitReachBothObjectsOnceEachTime) {
  frames(2);
  EXPECT_THAT(take(), IsEmpty());
  place({-0.5f, 0, 0});
  EXPECT_THAT(take(), ElementsAre("Zone enter Walker", "Walker enter Zone"));
  place({0, 0, 0});
  // The walker now reaches x 0.75 and z 0.75, still overlapping. Moving about inside produces no
  // further lines.
  place({0.5f, 0, 0.5f});
  EXPECT_THAT(take(), IsEmpty());
  place({5, 0, 0});
  EXPECT_THAT(take(), ElementsAre("Zone exit Walker", "Walker exit Zone"));
  frames(3);
  place({0, 0.9f, 0});
  EXPECT_THAT(take(), ElementsAre("Zone enter Walker", "Walker enter Zone"));
  // Just apart (the gap of a hair) counts as out.
  place({0, 1.26f, 0});
  // The walker's underside is at 1.26 - 0.25 = 1.01, just 0.01 above the zone's top.
  EXPECT_THAT(take(), ElementsAre("Zone exit Walker", "Walker exit Zone"));
}

TEST_F(TriggerFixture, DeactivatingInsideIsLeavingAndComingBackIsEnteringAgain) {
  place({0, 0, 0});
  take();
  walker->gameObject().setActive(false);
  frames(1);
  // The walker's own components are asleep; the zone hears it leave.
  EXPECT_THAT(take(), ElementsAre("Zone exit Walker"));
  frames(2);
  EXPECT_THAT(take(), IsEmpty());
  walker->gameObject().setActive(true);
  frames(1);
  EXPECT_THAT(take(), ElementsAre("Zone enter Walker", "Walker enter Zone"));

  // Disabling the collider alone leaves the walker's other components awake, so unlike
  // deactivating the object, both sides hear the exit.
  walker->setEnabled(false);
  frames(1);
  EXPECT_THAT(take(), ElementsAre("Zone exit Walker", "Walker exit Zone"));
  walker->setEnabled(true);
  frames(1);
  EXPECT_THAT(take(), ElementsAre("Zone enter Walker", "Walker enter Zone"));
  zone->gameObject().setActive(false);
  frames(1);
  EXPECT_THAT(take(), ElementsAre("Walker exit Zone"));
  zone->gameObject().setActive(true);
  frames(1);
  EXPECT_THAT(take(), ElementsAre("Zone enter Walker", "Walker enter Zone"));
}

TEST_F(TriggerFixture, AColliderDestroyedInsideIsDroppedWithoutACall) {
  place({0, 0, 0});
  take();
  // Unlike deactivation, destruction gives the zone no exit call, so code that counts objects
  // inside cannot rely on exits alone.
  Destroy(walker->gameObject());
  frames(3);
  EXPECT_THAT(take(), IsEmpty());
}

TEST_F(TriggerFixture, ATriggerMovedOntoStaticCollidersFindsThem) {
  MeshCollider& floor = object("Floor", {30, -1, 0}).addComponent<MeshCollider>();
  floor.gameObject().addComponent<TriggerLog>(journal);
  frames(1);
  // No Rigidbody is added to either object, so the trigger's move by itself must lead to the pair
  // being found. The zone then covers y -1.5 to 0.5 and cuts the floor plane at y -1.
  zone->transform().setPosition({30, -0.5f, 0});
  frames(1);
  EXPECT_THAT(take(), ElementsAre("Zone enter Floor", "Floor enter Zone"));
  zone->transform().setPosition({30, 5, 0});
  frames(1);
  EXPECT_THAT(take(), ElementsAre("Zone exit Floor", "Floor exit Zone"));
}

TEST_F(TriggerFixture, AFallingBodyEntersOnItsOwn) {
  GameObject& ball = object("Ball", {0, 6, 0});
  ball.addComponent<SphereCollider>().setRadius(0.25f);
  ball.addComponent<Rigidbody>();
  int stepsToEnter = 0;
  // The limit ends the loop if the entry never comes, and the checks below then fail instead of
  // hanging.
  while (journal.empty() && stepsToEnter < 200) {
    frames(1);
    ++stepsToEnter;
  }
  // The ball has no TriggerLog, so the zone's line is the only one.
  EXPECT_THAT(take(), ElementsAre("Zone enter Ball"));
  // About 4.75 m of free fall: one second.
  EXPECT_NEAR(stepsToEnter * kStep, 0.98, 0.06);
}

TEST_F(TriggerFixture, CallbacksMayDeactivateAndDestroyTheOtherSide) {
  BoxCollider& second = box("Second", {-5, 0, 0}, {0.5f, 0.5f, 0.5f});
  second.gameObject().addComponent<TriggerLog>(journal);
  // This is the zone's second log. The first just records, so the two show whether a change made
  // inside a callback disturbs delivery to the rest.
  zone->gameObject().addComponent<TriggerLog>(journal, [](Component& other) {
    if (other.gameObject().name() == "Walker") {
      other.gameObject().setActive(false);
    } else {
      Destroy(other.gameObject());
    }
  });
  walker->transform().setPosition({0, 0, 0});
  second.transform().setPosition({0, 0.5f, 0});
  frames(1);
  // Lines are counted rather than matched in order, since the test makes no demand on which of the
  // two pairs comes first.
  const Journal first = take();
  // Each entry reaches both of the zone's logs; the walker, switched off by the first, hears
  // nothing; the doomed second object still hears its own entry.
  EXPECT_EQ(std::count(first.begin(), first.end(), "Zone enter Walker"), 2);
  EXPECT_EQ(std::count(first.begin(), first.end(), "Zone enter Second"), 2);
  EXPECT_EQ(std::count(first.begin(), first.end(), "Walker enter Zone"), 0);
  EXPECT_EQ(std::count(first.begin(), first.end(), "Second enter Zone"), 1);
  frames(2);
  // The exit appears twice because the zone has two logs. The walker is asleep and hears nothing,
  // and the destroyed object causes no exit.
  EXPECT_THAT(take(), ElementsAre("Zone exit Walker", "Zone exit Walker"));
}

}  // namespace
}  // namespace engine::physics
