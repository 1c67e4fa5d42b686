#include <gtest/gtest.h>

#include "enemies/ai.h"
#include "enemies/soldier_debug_overlay.h"
#include "platform/engine/graphics/immediate.h"
#include "platform/engine/input/input.h"
#include "soldier_field_fixture.h"

namespace game {
namespace {

using engine::GL;
using engine::Input;
using engine::KeyCode;

class DebugOverlayTest : public SoldierFieldFixture {
 protected:
  void pressF4() {
    Input::feed().setKey(KeyCode::F4, true);
    frames(1);
    Input::feed().setKey(KeyCode::F4, false);
    frames(1);
  }
  // Lines recorded in the last frame (a list left from an earlier frame counts none).
  static std::size_t linesDrawn() {
    std::size_t count = 0;
    if (GL::drawList().frame() != engine::Time::frameCount()) {
      return 0;
    }
    for (const engine::ImmediateBatch& batch : GL::drawList().batches()) {
      if (batch.primitive == engine::ImmediatePrimitive::Lines) {
        count += batch.vertexCount / 2;
      }
    }
    return count;
  }
};

TEST_F(DebugOverlayTest, F4ShowsEverySoldiersDrawingAndHidesItAgain) {
  soldier({0, 0, 10}, 180, [](AI& s) { s.standWatch = true; });
  soldier({5, 0, 10}, 180, [](AI& s) { s.standWatch = true; });
  seconds(2);
  ASSERT_FALSE(SoldierDebugOverlay::instance().shown()) << "off in normal play";
  const std::size_t before = linesDrawn();

  pressF4();
  EXPECT_TRUE(SoldierDebugOverlay::instance().shown());
  // Per soldier: six marks of three rings, the sight line and the line to its target.
  constexpr std::size_t kPerSoldier = 6 * 3 * 12 + 2;
  EXPECT_EQ(linesDrawn() - before, 2 * kPerSoldier);

  pressF4();
  EXPECT_FALSE(SoldierDebugOverlay::instance().shown());
  EXPECT_EQ(linesDrawn(), before);
}

}  // namespace
}  // namespace game
