/*
 * Feeds raw finger events to the touch control prefab and checks the result on the player's motor,
 * view and avatar. Each finger keeps its id from down to up, and frames run between the events so
 * that the controls can react to every stage.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/math/mathf.h"
#include "platform/engine/scene_file/prefab_library.h"
#include "platform/engine/ui/register_ui.h"
#include "platform/kits/register_kits.h"
#include "platform/kits/touch_controls.h"
#include "player_fixture.h"

namespace engine::shooter {
namespace {

// The shipped on-screen controls over the player: fingers drive the player through its
// InputBindings.
class PlayerControlsTest : public PlayerFixture {
 protected:
  PlayerControlsTest() : prefabs_(COMMANDO_SOURCE_DIR "/data") {
    // Component types are registered before the prefab that is built from them is instantiated.
    registerUiComponents();
    registerKitComponents();
    controls_ = prefabs_.instantiate("TouchControls");
    frames(1);
  }

  PrefabLibrary prefabs_;
  GameObject* controls_ = nullptr;
};

TEST_F(PlayerControlsTest, AThumbOnTheMoveStickWalksAndAFingerOnTheLookPadTurns) {
  ASSERT_NE(controls_, nullptr);
  Input::feed().fingerDown(1, {200, 200});
  Input::feed().fingerDown(2, {900, 400});
  // This frame lets both touches begin at their first positions, so the moves that follow count as
  // slides.
  frames(1);
  Input::feed().fingerMove(1, {200, 300});
  Input::feed().fingerMove(2, {950, 400});
  frames(1);
  EXPECT_NEAR(bindings_->moveY(), 1, 1e-4f);
  // 50 units of slide at 0.1 look units each and 2 degrees per unit.
  EXPECT_NEAR(look_->yaw, 10, 1e-3f);
  seconds(1);
  // The player walked where it looks.
  EXPECT_GT(position().z, 3);
  // With x first, atan2 measures the heading from +z, as yaw does.
  EXPECT_NEAR(std::atan2(position().x, position().z) * Mathf::Rad2Deg, 10, 0.5f);
  Input::feed().fingerUp(1, {200, 300});
  Input::feed().fingerUp(2, {950, 400});
  seconds(1);
  EXPECT_FALSE(motor_->moving());
}

TEST_F(PlayerControlsTest, TheAimButtonZoomsUntilTappedAgainAndCrouchToggles) {
  auto tap = [this](Vector2 at) {
    Input::feed().fingerDown(3, at);
    // Without a frame between down and up, the controls would get no chance to see the finger
    // held.
    frames(1);
    Input::feed().fingerUp(3, at);
    frames(1);
  };
  tap({950, 125});
  frames(2);
  EXPECT_TRUE(avatar_->zoomed());
  // The finger was already lifted after the first tap, so the zoom had latched and this tap
  // releases it.
  tap({950, 125});
  EXPECT_FALSE(avatar_->zoomed());

  tap({800, 120});
  EXPECT_TRUE(motor_->crouched());
  tap({800, 120});
  EXPECT_FALSE(motor_->crouched());
}

}  // namespace
}  // namespace engine::shooter
