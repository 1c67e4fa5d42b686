#include "app/autoplay/navigator.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/nav/nav_test_support.h"

namespace app::autoplay {
namespace {

using engine::NavMeshSource;
using engine::Vector3;

// A 160 x 160 m field: room for the explorer's widest ring round any point in the middle.
class NavigatorTest : public engine::NavFixture {
 protected:
  void SetUp() override {
    NavFixture::SetUp();
    start();
    source("Field", NavMeshSource::Shape::Plane, {0, 0, 0}, {160, 0, 160});
    bake();
    navigator_.begin({0, 0, 0});
  }

  // The explorer's goal from the origin, round `around`.
  std::optional<Vector3> explored(Vector3 around, bool nearFirst) {
    navigator_.stop();
    if (!navigator_.explore({0, 0, 0}, around, nearFirst, 0)) {
      return std::nullopt;
    }
    return navigator_.goal();
  }

  // Marks every cell within `radius` of `centre` as walked.
  void walkRound(Vector3 centre, float radius) {
    const float step = Navigator::kCellSize / 2;
    for (float x = -radius; x <= radius; x += step) {
      for (float z = -radius; z <= radius; z += step) {
        if (x * x + z * z <= radius * radius) {
          navigator_.step(centre + Vector3{x, 0, z}, 0);
        }
      }
    }
  }

  Navigator navigator_{7};
};

TEST_F(NavigatorTest, ASearchRoundAPlaceStartsNearItAndWidensOverWalkedGround) {
  const Vector3 contact{30, 0, 30};
  for (int i = 0; i < 10; ++i) {
    const std::optional<Vector3> goal = explored(contact, true);
    ASSERT_TRUE(goal.has_value());
    EXPECT_LE(engine::flatDistance(*goal, contact), 19) << "near ground first";
  }

  // The near ring walked: the search goes wider, but stays round the place, not the player.
  walkRound(contact, 22);
  for (int i = 0; i < 10; ++i) {
    const std::optional<Vector3> goal = explored(contact, true);
    ASSERT_TRUE(goal.has_value());
    EXPECT_GT(engine::flatDistance(*goal, contact), 14);
    EXPECT_LE(engine::flatDistance(*goal, contact), 61);
  }

  // Forgotten, the walked ground is searched again.
  navigator_.forgetWalked();
  const std::optional<Vector3> again = explored(contact, true);
  ASSERT_TRUE(again.has_value());
  EXPECT_LE(engine::flatDistance(*again, contact), 19);
}

TEST_F(NavigatorTest, ExploringFromThePlayerHeadsForFarGroundFirst) {
  for (int i = 0; i < 10; ++i) {
    const std::optional<Vector3> goal = explored({0, 0, 0}, false);
    ASSERT_TRUE(goal.has_value());
    EXPECT_GE(engine::flatDistance(*goal, {0, 0, 0}), 25);
  }
}

}  // namespace
}  // namespace app::autoplay
