/*
 * Checks how outline markers enter and leave the outline effects on cameras. On each frame an
 * enabled marker that follows the rule joins or leaves every enabled effect according to the rule,
 * or joins when no rule is set. Tests therefore change a switch, step a frame and look at what
 * each effect holds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/outline_effect.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/kits/outline_marker.h"

namespace engine {
namespace {

// Kept outside the fixture because vision() is a free function without arguments and cannot reach
// fixture members.
bool visionOn = false;

bool vision() {
  return visionOn;
}

// Two cameras with an outline effect and two enemies with markers.
class OutlineTest : public ::testing::Test {
 protected:
  OutlineTest() : scene_(engine_.scenes().replaceWithEmpty("Outline")) {
    Log::setEcho(false);
    // The rule is static and shared by all markers, so it is cleared here and in the destructor to
    // keep one test's rule from reaching the next.
    OutlineMarker::setRule(nullptr);
    visionOn = false;
    main = &scene_.createRoot("Main Camera").addComponent<OutlineEffect>();
    second = &scene_.createRoot("Map Camera").addComponent<OutlineEffect>();
    enemy = &scene_.createRoot("Enemy").addComponent<OutlineMarker>();
    other = &scene_.createRoot("Other").addComponent<OutlineMarker>();
  }
  ~OutlineTest() override { OutlineMarker::setRule(nullptr); }

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine_.frame(1.0 / 60.0);
    }
  }

  bool outlinedEverywhere(const OutlineMarker& marker) const {
    return main->isOutlined(marker.gameObject()) && second->isOutlined(marker.gameObject());
  }
  bool outlinedNowhere(const OutlineMarker& marker) const {
    return !main->isOutlined(marker.gameObject()) && !second->isOutlined(marker.gameObject());
  }

  // Must precede scene_, which is bound to a scene the engine owns. The component pointers below
  // belong to that scene too.
  Engine engine_;
  Scene& scene_;
  OutlineEffect* main = nullptr;
  OutlineEffect* second = nullptr;
  OutlineMarker* enemy = nullptr;
  OutlineMarker* other = nullptr;
};

TEST_F(OutlineTest, WithoutARuleAnEnabledMarkerIsOutlinedByEveryEffect) {
  frames(1);
  EXPECT_TRUE(outlinedEverywhere(*enemy));
  EXPECT_TRUE(enemy->outlined());
  frames(5);
  EXPECT_EQ(main->outlined().size(), 2u) << "a marker is added once however many frames pass";

  enemy->setEnabled(false);
  // No frame runs between the change and the check: disabling a marker, or deactivating its
  // object, withdraws it at once.
  EXPECT_TRUE(outlinedNowhere(*enemy));
  other->gameObject().setActive(false);
  EXPECT_TRUE(outlinedNowhere(*other));
  EXPECT_TRUE(main->outlined().empty());
}

TEST_F(OutlineTest, MarkersFollowTheRuleFrameByFrame) {
  OutlineMarker::setRule(&vision);
  frames(3);
  EXPECT_TRUE(outlinedNowhere(*enemy));
  visionOn = true;
  frames(1);
  EXPECT_TRUE(outlinedEverywhere(*enemy));
  EXPECT_TRUE(outlinedEverywhere(*other));
  visionOn = false;
  frames(1);
  EXPECT_TRUE(outlinedNowhere(*enemy));
  EXPECT_TRUE(outlinedNowhere(*other));
}

TEST_F(OutlineTest, AnEffectSwitchedOnLaterPicksTheMarkersUpAndAnOffEffectHoldsNone) {
  // Switched off before the first frame, so this effect has never held a marker. Once on again, it
  // needs one frame to pick them up.
  second->setEnabled(false);
  frames(1);
  EXPECT_TRUE(main->isOutlined(enemy->gameObject()));
  EXPECT_FALSE(second->isOutlined(enemy->gameObject()));
  second->setEnabled(true);
  frames(1);
  EXPECT_TRUE(outlinedEverywhere(*enemy));
}

TEST_F(OutlineTest, AMarkerOffTheRuleChangesOnlyByAddAndRemove) {
  OutlineMarker::setRule(&vision);
  // Set before any frame has run, so no effect holds the enemy yet. After that, the false rule
  // does not remove it from the second effect, and the true rule later does not bring it back.
  enemy->followRule = false;
  addOutline(*second, *enemy);
  visionOn = false;
  frames(2);
  EXPECT_TRUE(second->isOutlined(enemy->gameObject()));
  EXPECT_FALSE(main->isOutlined(enemy->gameObject()));
  addOutline(*second, *enemy);
  // Adding twice leaves one entry; the other marker is absent because the rule is false.
  EXPECT_EQ(second->outlined().size(), 1u);
  removeOutline(*second, *enemy);
  visionOn = true;
  frames(2);
  EXPECT_TRUE(outlinedNowhere(*enemy));
  EXPECT_TRUE(outlinedEverywhere(*other));
}

TEST_F(OutlineTest, ADestroyedMarkerLeavesEveryEffect) {
  frames(1);
  Destroy(*enemy);
  frames(1);
  EXPECT_TRUE(outlinedEverywhere(*other));
  EXPECT_EQ(main->outlined().size(), 1u);
  // Taken before the object is destroyed, because other must not be used after the next frame. The
  // handle does not keep the object alive and tests false once it is gone.
  Handle<GameObject> gone = &other->gameObject();
  Destroy(other->gameObject());
  frames(1);
  EXPECT_FALSE(gone);
  EXPECT_TRUE(main->outlined().empty());
}

}  // namespace
}  // namespace engine
