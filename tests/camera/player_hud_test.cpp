/*
 * Checks what the arena shows the player: crosshair, ammunition, health, damage marker, the gun
 * models of both views, tracers, marks and touch controls. Input or damage is applied first, then
 * frames are run, because the HUD picks up the avatar's and weapon's state as frames pass. Results
 * are read from the scene objects themselves, as active flags, text and positions.
 */
#include "camera/player_hud.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena_camera_fixture.h"
#include "camera/disable_cursor.h"
#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_screen.h"
#include "platform/kits/touch_controls_button.h"
#include "platform/kits/touch_controls_stick.h"
#include "platform/shooter/damage.h"
#include "platform/shooter/weapon_sway.h"
#include "platform/shooter/weapon_unit.h"

namespace game {
namespace {

// Inherits the loaded arena, so each test starts after its first second, in third person and with
// soldiers present unless withoutSoldiers() is called.
class ArenaHudTest : public ArenaCameraTest {
 protected:
  PlayerHud& hud() { return *find("/HUD")->getComponent<PlayerHud>(); }
  // No soldier shoots or stands in the line of fire.
  void withoutSoldiers() {
    for (const char* soldier : {"/Soldier1", "/Soldier2", "/Soldier3", "/HunterSpawner"}) {
      find(soldier)->setActive(false);
    }
  }
  std::string text(const std::string& path) {
    return find(path)->getComponent<engine::Text>()->text();
  }
};

TEST_F(ArenaHudTest, TheCrosshairFollowsTheAvatarsFlagAndADisableCursorObjectSwitchesItOff) {
  EXPECT_TRUE(find("/HUD/Crosshair")->activeSelf());
  engine::GameObject& holder = *find("/ArenaCleared");
  auto& cursor = holder.addComponent<disableCursor>();
  // The avatar is set before the holder is activated, because activation is the moment at which
  // the flag is switched off.
  cursor.avatarObj = player();
  holder.setActive(true);
  // The flag drops at once, but the crosshair object follows only with the next frame.
  EXPECT_FALSE(avatar().crosshairEnabled);
  run("frames 1\n");
  EXPECT_FALSE(find("/HUD/Crosshair")->activeSelf());
  // Raised by hand while the component is still active: a frame that leaves it raised shows that
  // the component does not clear it continuously.
  avatar().crosshairEnabled = true;
  run("frames 1\n");
  EXPECT_TRUE(find("/HUD/Crosshair")->activeSelf()) << "it only ever switches the flag off";
  holder.setActive(false);
  holder.setActive(true);
  EXPECT_FALSE(avatar().crosshairEnabled) << "each enabling switches it off again";
}

TEST_F(ArenaHudTest, TheCrosshairSpreadsWhileMovingAndFiringAndShowsTheRounds) {
  // Waits for the spread to settle, since this value is the baseline for walking and firing.
  run("seconds 0.5\n");
  const float still = hud().gap();
  run("axis Vertical 1\nseconds 0.5\n");
  const float walking = hud().gap();
  EXPECT_GT(walking, still + 5);
  run("axis Vertical 0\nseconds 1\n");
  EXPECT_NEAR(hud().gap(), still, 1);
  run("hold Fire1 on\nseconds 0.4\n");
  EXPECT_GT(hud().gap(), still + 5);
  run("hold Fire1 off\nframes 1\n");
  const engine::shooter::WeaponUnit& gun = *rack().currentWeapon();
  // Makes sure that shots were fired, so the text compared next is not just the full clip it
  // started with.
  EXPECT_LT(gun.roundsInClip, gun.clipSize);
  EXPECT_EQ(text("/HUD/Ammo/Clip"), std::to_string(gun.roundsInClip));
  EXPECT_EQ(text("/HUD/Ammo/Reserve"), std::to_string(gun.ammo));
  // The upper arm is moved by exactly the gap, which links the number to what is drawn.
  EXPECT_EQ(find("/HUD/Crosshair/Up")->getComponent<engine::RectTransform>()->anchoredPosition().y,
            hud().gap());
}

TEST_F(ArenaHudTest, AHitLowersTheHitPointsAndMarksWhereItCameFrom) {
  withoutSoldiers();
  EXPECT_FALSE(find("/HUD/DamageMarker")->activeSelf());
  engine::shooter::DamageInfo hit;
  hit.amount = 30;
  // From a source on the player's right (the player faces +z): the shot travels towards -x.
  hit.direction = {-1, 0, 0};
  // The marker points to the source, opposite to the shot's travel: (-1, 0, 0) turned round is the
  // player's right, so it sits at x = radius, y = 0. The 30 points leave 70 of 100.
  avatar().ApplyDamage(hit);
  run("frames 1\n");
  EXPECT_EQ(text("/HUD/Health/Value"), "70");
  engine::GameObject& marker = *find("/HUD/DamageMarker");
  EXPECT_TRUE(marker.activeSelf());
  const engine::Vector2 at = marker.getComponent<engine::RectTransform>()->anchoredPosition();
  EXPECT_NEAR(at.x, hud().damageMarkerRadius, 1);
  EXPECT_NEAR(at.y, 0, 1);
  run("seconds 2\n");
  EXPECT_FALSE(marker.activeSelf());
}

TEST_F(ArenaHudTest, TheGunsShowInTheViewTheyBelongTo) {
  engine::MeshRenderer& firstPersonGun = *find("/PlayerRig/CameraPivot/Weapons/MP5/Model/Receiver")
                                              ->getComponent<engine::MeshRenderer>();
  engine::GameObject* heldGun = find("/PlayerRig/Player/Model/UpperBody/MP5");
  ASSERT_NE(heldGun, nullptr);
  // The two models are hidden in different ways: the first-person gun by its renderer, the held
  // one by its object being inactive.
  EXPECT_FALSE(firstPersonGun.enabled());
  EXPECT_TRUE(heldGun->activeInHierarchy());
  EXPECT_FALSE(find("/PlayerRig/Player/Model/UpperBody/Pistol")->activeInHierarchy());

  // Two frames down count as a tap, and the wait lets the move to first person finish.
  run("hold \"Switch View\" on\nframes 2\nhold \"Switch View\" off\nseconds 1.5\n");
  ASSERT_FALSE(control()->thirdPersonActive);
  EXPECT_TRUE(firstPersonGun.enabled());
  EXPECT_FALSE(heldGun->activeInHierarchy());
}

TEST_F(ArenaHudTest, TheFirstPersonGunKicksOnAShotAndSwingsDownForAReload) {
  run("hold \"Switch View\" on\nframes 2\nhold \"Switch View\" off\nseconds 1.5\n");
  const auto& sway =
      *find("/PlayerRig/CameraPivot/Weapons")->getComponent<engine::shooter::WeaponSway>();
  run("hold Fire1 on\nframes 2\nhold Fire1 off\n");
  // The kick jumps up with the shot and has to fade by itself within the 0.6 s that follow.
  EXPECT_GT(sway.kick, 0.5f);
  run("seconds 0.6\n");
  EXPECT_LT(sway.kick, 0.01f);
  run("hold Reload on\nframes 1\nhold Reload off\nseconds 0.5\n");
  // Half a second in, the reload is still running and the gun is fully lowered. By 3 s it is over
  // and the blend is back at 0.
  ASSERT_TRUE(rack().currentWeapon()->reloading());
  EXPECT_FLOAT_EQ(sway.reloadBlend, 1);
  run("seconds 2.5\n");
  EXPECT_FALSE(rack().currentWeapon()->reloading());
  EXPECT_FLOAT_EQ(sway.reloadBlend, 0);
}

TEST_F(ArenaHudTest, ShotsDrawATracerAndLeaveMarksWhereTheyStrike) {
  withoutSoldiers();
  engine::GameObject& tracer = *find("/Tracer");
  int tracerFrames = 0;
  run("hold Fire1 on\n");
  for (int frame = 0; frame < 30; ++frame) {
    run("frames 1\n");
    // Counts the frames in which the streak is visible. Over half a second of firing it must
    // appear more than 3 times, yet not stay on for all 30 frames.
    tracerFrames += tracer.activeSelf() ? 1 : 0;
  }
  run("hold Fire1 off\nseconds 0.2\n");
  EXPECT_GT(tracerFrames, 3);
  EXPECT_LT(tracerFrames, 30) << "each streak is brief";
  EXPECT_FALSE(tracer.activeSelf());
  // The player faces the far wall (z = 12): the marks sit on its face.
  engine::GameObject& mark = *find("/Mark1");
  EXPECT_TRUE(mark.activeSelf());
  EXPECT_GT(mark.transform().position().z, 11.5f);
  // A mark's up axis is the normal of the surface it sits on; for the far wall that is -z, back
  // towards the player.
  EXPECT_NEAR(engine::Vector3::Angle(mark.transform().up(), engine::Vector3{0, 0, -1}), 0, 1);
}

// The banner sits at the bottom of the screen: 50 pixels high up to 720, 90 above.
TEST_F(ArenaHudTest, NoTouchControlLiesUnderTheBanner) {
  std::vector<engine::RectTransform*> rects;
  for (const engine::Vector2 screen :
       {engine::Vector2{1280, 720}, engine::Vector2{1920, 1080}, engine::Vector2{2400, 1080}}) {
    engine::UiScreen::setSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    // A height of exactly 720 still has the 50 pixel banner; 1080 gets 90.
    const float banner = screen.y <= 720 ? 50.0f : 90.0f;
    std::vector<engine::TouchButton*> buttons;
    std::vector<engine::TouchStick*> sticks;
    find("/TouchControls")->getComponentsInChildren(buttons);
    find("/TouchControls")->getComponentsInChildren(sticks);
    // Without this an empty list would let the loop below pass with nothing checked.
    EXPECT_FALSE(buttons.empty());
    for (const engine::TouchButton* button : buttons) {
      const auto* rect = button->gameObject().getComponent<engine::RectTransform>();
      EXPECT_GE(rect->screenRect().y, banner) << button->gameObject().path() << " " << screen.y;
    }
    for (const engine::TouchStick* stick : sticks) {
      const auto* rect = stick->gameObject().getComponent<engine::RectTransform>();
      EXPECT_GE(rect->screenRect().y, banner) << stick->gameObject().path() << " " << screen.y;
    }
  }
  // The screen size is shared beyond this fixture, so it is put back for the tests that follow.
  engine::UiScreen::setSize(engine::UiScreen::kDefaultWidth, engine::UiScreen::kDefaultHeight);
}

}  // namespace
}  // namespace game
