#include <gtest/gtest.h>

#include <string>

#include "enemies/ai.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/shooter/weapon_unit.h"
#include "soldier_field_fixture.h"

namespace game {
namespace {

using engine::Vector3;

struct SightCase {
  const char* name;
  float distance;
  float yaw;  // 180 faces the player, 0 turns the guard's back on him
  bool hitRecently;
  bool seen;
};

class SightTest : public SoldierFieldFixture, public ::testing::WithParamInterface<SightCase> {
 protected:
  // A guard straight ahead of the player (+z) that cannot walk, so only its eyes change.
  AI& guardAt(float distance, float yaw) {
    return soldier({0, 0, distance}, yaw, [](AI& s) {
      s.standWatch = true;
      s.walkSpeed = 0;
      s.runSpeed = 0;
    });
  }
};

TEST_P(SightTest, TheGuardSeesThePlayerOnlyInRangeAndInFront) {
  const SightCase& c = GetParam();
  AI& s = guardAt(c.distance, c.yaw);
  frames(12);
  if (c.hitRecently) {
    s.attackedTime = now();
  }
  settle();
  EXPECT_EQ(s.targetVisible, c.seen) << c.name;
  EXPECT_EQ(s.target.get() == &player() && s.targetVisible, c.seen) << c.name;
  if (c.yaw == 0 && !c.hitRecently) {
    EXPECT_TRUE(s.playerIsBehind);
  }
}

// Eye to the player's aim point: the guard's eyes are 1.6 m up, the player's aim point 1.37 m, so
// the distances along the ground sit just inside and outside the 30 m range.
INSTANTIATE_TEST_SUITE_P(
    RangeAndBlindZone, SightTest,
    ::testing::Values(SightCase{"InRange", 29.5f, 180, false, true},
                      SightCase{"BeyondRange", 30.5f, 180, false, false},
                      SightCase{"Behind", 10, 0, false, false},
                      SightCase{"BehindButHitInTheLastSixSeconds", 10, 0, true, true}),
    [](const ::testing::TestParamInfo<SightCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace game
