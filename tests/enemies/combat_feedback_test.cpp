/*
 * Checks what the player sees and hears around a fight: the eagle-vision button, the head-shot
 * icon, chained vehicle and mine explosions, the grenade stock and a scripted shooter. Each test
 * builds a few objects by hand in an otherwise empty scene, sets the component's public fields,
 * and steps the engine in fixed frames. Frame counts and times are therefore exact enough to
 * assert on. Several components keep their state in statics, which outlive the engine of one test,
 * so the fixture puts back those it lists when it is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "enemies/awien_enimy_scripy.h"
#include "enemies/detonate_van.h"
#include "enemies/gernade_handler.h"
#include "enemies/head_shot_anim.h"
#include "enemies/mine_detonate.h"
#include "enemies/oultline_controller.h"
#include "enemies/register_enemies.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/outline_effect.h"
#include "platform/engine/log.h"
#include "platform/engine/settings_store.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/kits/outline_marker.h"
#include "platform/physics/physics_world.h"
#include "platform/shooter/explosive_prop.h"
#include "platform/shooter/landmine.h"
#include "platform/shooter/weapon_unit.h"
#include "state/game_variables.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class CombatFeedbackTest : public ::testing::Test {
 protected:
  // The settings store is made current before the components are registered and the scene is
  // created, so that whatever reads settings from then on finds this test's own store.
  CombatFeedbackTest() {
    engine::Log::setEcho(false);
    engine::Log::clear();
    engine::SettingsStore::setCurrent(&store_);
    registerEnemiesComponents();
    physics_ = engine::physics::installPhysics(engine_);
    engine_.scenes().replaceWithEmpty("mission");
  }
  // This body runs before the members are destroyed, so the store is no longer current while the
  // engine goes down, and the next test cannot meet a pointer to a dead one.
  ~CombatFeedbackTest() override {
    OultlineController::shutdown = false;
    PlayerStats::headShots = 0;
    engine::SettingsStore::setCurrent(nullptr);
  }

  engine::GameObject& root(const std::string& name) {
    return engine_.scenes().activeScene().createRoot(name);
  }
  void run(double seconds) {
    // The small margin absorbs the rounding from adding 1/60 again and again. run(0.1) gives 6
    // frames; without the margin a sum just below 0.1 could add a seventh.
    for (double t = 0; t < seconds - 1e-9; t += kFrame) {
      engine_.frame(kFrame);
    }
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine_.frame(kFrame);
    }
  }

  // Declared before the engine so that it is destroyed after it, as members go in reverse order.
  engine::SettingsStore store_;
  engine::Engine engine_;
  std::unique_ptr<engine::physics::PhysicsWorld> physics_;
};

// The eagle-vision button as a mission's HUD has it: a button with the radial bar, the eye and
// the count text on a badge.
class EagleVisionTest : public CombatFeedbackTest {
 protected:
  EagleVisionTest() {
    idle_ = std::make_shared<engine::Sprite>();
    active_ = std::make_shared<engine::Sprite>();
    engine::GameObject& object = root("Vision");
    object.addComponent<engine::RectTransform>();
    button_ = &object.addComponent<engine::Button>();
    bar_ = &object.addChild("Bar").addComponent<engine::Image>();
    bar_->setFillAmount(0);
    eye_ = &object.addChild("Eye").addComponent<engine::Image>();
    badge_ = &object.addChild("Badge");
    count_ = &badge_->addChild("Count").addComponent<engine::Text>();
    vision_ = &object.addComponent<OultlineController>();
    vision_->radialBar = bar_;
    vision_->eye = eye_;
    vision_->mytext = count_;
    // The order matters: the first sprite is shown at rest, the second while a vision runs.
    vision_->eyes = {idle_, active_};
    enemy_ = &root("Enemy");
    marker_ = &enemy_->addComponent<engine::OutlineMarker>();
    engine::GameObject& camera = root("Camera");
    effect_ = &camera.addComponent<engine::OutlineEffect>();
    // Gives the new components a frame before a test clicks the button.
    frames(1);
  }

  std::shared_ptr<engine::Sprite> idle_;
  std::shared_ptr<engine::Sprite> active_;
  engine::Button* button_ = nullptr;
  engine::Image* bar_ = nullptr;
  engine::Image* eye_ = nullptr;
  engine::GameObject* badge_ = nullptr;
  engine::Text* count_ = nullptr;
  OultlineController* vision_ = nullptr;
  engine::GameObject* enemy_ = nullptr;
  engine::OutlineMarker* marker_ = nullptr;
  engine::OutlineEffect* effect_ = nullptr;
};

TEST_F(EagleVisionTest, WithoutAChargeOnlyTheLogChanges) {
  GameVariables::Vission = 0;
  button_->onClick().invoke();
  // Several frames pass because an outline or a spent charge would show in the frames after the
  // click, not in the click itself.
  frames(3);
  EXPECT_TRUE(engine::Log::contains("More Eagle Vision"));
  EXPECT_FALSE(OultlineController::shutdown);
  EXPECT_TRUE(button_->interactable());
  EXPECT_TRUE(badge_->activeSelf());
  EXPECT_EQ(bar_->fillAmount(), 0);
  EXPECT_FALSE(effect_->isOutlined(*enemy_));
}

// The click sets the flag, the eye and the badge at once, while the charge and its text are
// checked a frame later. Counted from the click, frame 200 fills the bar, frame 201 ends the
// vision and by frame 202 the outline is gone.
TEST_F(EagleVisionTest, AVisionTakesOneChargeAndOutlinesEnemiesFor200Frames) {
  GameVariables::Vission = 2;
  button_->onClick().invoke();
  EXPECT_TRUE(OultlineController::shutdown);
  EXPECT_FALSE(badge_->activeSelf());
  EXPECT_EQ(eye_->sprite(), active_);
  frames(1);
  EXPECT_EQ(GameVariables::Vission.get(), 1);
  EXPECT_EQ(count_->text(), "1");
  EXPECT_FALSE(button_->interactable());
  // With the frame above this makes 199, the last one on which the bar must still be short of
  // full.
  frames(198);
  EXPECT_FALSE(button_->interactable());
  EXPECT_TRUE(effect_->isOutlined(*enemy_));
  EXPECT_LT(bar_->fillAmount(), 1);
  frames(1);  // the 200th frame fills the bar
  EXPECT_EQ(bar_->fillAmount(), 1);
  frames(1);
  EXPECT_FALSE(OultlineController::shutdown);
  EXPECT_TRUE(button_->interactable());
  EXPECT_TRUE(badge_->activeSelf());
  EXPECT_EQ(eye_->sprite(), idle_);
  EXPECT_EQ(bar_->fillAmount(), 0);
  // The outline gets one more frame to go, as the controller's end and the effect's update need
  // not fall in the same frame.
  frames(1);
  EXPECT_FALSE(effect_->isOutlined(*enemy_));
  EXPECT_EQ(GameVariables::Vission.get(), 1);  // one charge for the whole vision
}

TEST_F(EagleVisionTest, ResettingForANewLevelShowsTheStoredCharges) {
  GameVariables::Vission = 2;
  // Stands for a vision still running when the level changes. No frame follows, so ResetVision has
  // to do its whole work within the call.
  OultlineController::shutdown = true;
  vision_->ResetVision();
  EXPECT_FALSE(OultlineController::shutdown);
  EXPECT_EQ(OultlineController::counter, 2);
  EXPECT_EQ(count_->text(), "2");
  EXPECT_EQ(eye_->sprite(), idle_);
  EXPECT_EQ(bar_->fillAmount(), 0);
}

TEST_F(CombatFeedbackTest, EveryShowingOfTheHeadShotIconCountsAndItHidesASecondAfterTheRequest) {
  engine::GameObject& icon = root("HeadShot");
  // Switched off before the component is added, so that adding it does not count as a showing. On,
  // off, on then gives the 2 expected below.
  icon.setActive(false);
  auto& anim = icon.addComponent<HeadShotAnim>();
  icon.setActive(true);
  icon.setActive(false);
  icon.setActive(true);  // shown again before it hid itself
  EXPECT_EQ(PlayerStats::headShots, 2);
  EXPECT_TRUE(engine::Log::contains("2"));
  anim.HeadShot();
  // The second runs from the HeadShot call: 0.9 s is just short of it, and 0.2 s more makes 1.1 s.
  run(0.9);
  EXPECT_TRUE(icon.activeSelf());
  run(0.2);
  EXPECT_FALSE(icon.activeSelf());
}

TEST_F(CombatFeedbackTest, TheVehicleChainBlowsHalfASecondApart) {
  auto vehicle = [&](const std::string& name, float hitPoints) -> engine::GameObject& {
    engine::GameObject& van = root(name);
    // Children are found by index, so their order is fixed: 0 is the body with the prop, 1 the
    // fire, 2 the wreck.
    auto& prop = van.addChild("Body").addComponent<engine::shooter::ExplosiveProp>();
    prop.hitPoints = hitPoints;
    van.addChild("Fire").setActive(false);
    van.addChild("Wreck").setActive(false);
    return van;
  };
  engine::GameObject& first = vehicle("Van1", 100);
  engine::GameObject& second = vehicle("Van2", 900);  // too tough to blow
  engine::GameObject& third = vehicle("Van3", 100);
  auto& chain = root("Chain").addComponent<DetonateVan>();
  chain.DestroyV01 = &first;
  chain.DestroyV02 = &second;
  chain.DestroyV03 = &third;
  frames(1);
  auto prop = [](engine::GameObject& van) {
    return van.transform().getChild(0).gameObject().getComponent<engine::shooter::ExplosiveProp>();
  };
  const double start = engine::Time::timeAsDouble();
  chain.Detonate();
  EXPECT_TRUE(prop(first)->detonated());
  EXPECT_TRUE(first.transform().getChild(2).gameObject().activeSelf());
  // The second van is due at 0.5 s, so its fire is looked for at 0.45 s and again at 0.55 s.
  run(0.45);
  EXPECT_FALSE(second.transform().getChild(1).gameObject().activeSelf());
  run(0.1);
  EXPECT_FALSE(prop(second)->detonated());
  EXPECT_TRUE(second.transform().getChild(1).gameObject().activeSelf());  // the chain goes on
  EXPECT_FALSE(prop(third)->detonated());
  // Brings the clock to 1.05 s, just past the third van's turn at 1.0 s.
  run(0.5);
  ASSERT_TRUE(prop(third)->detonated());
  // Two frames of slack, about 0.033 s, since each wait can end only on a frame boundary.
  EXPECT_NEAR(prop(third)->detonateTime() - start, 1.0, 2 * kFrame);
}

TEST_F(CombatFeedbackTest, TheMinePairGoesOffTogether) {
  auto mine = [&](const std::string& name) -> engine::shooter::Landmine& {
    auto& m = root(name).addComponent<engine::shooter::Landmine>();
    m.triggerRadius = false;
    return m;
  };
  auto& one = mine("Mine1");
  auto& two = mine("Mine2");
  auto& pair = root("Pair").addComponent<MineDetonate>();
  pair.Bomb1 = &one.gameObject();
  pair.Bomb2 = &two.gameObject();
  frames(1);
  pair.DetonateNow();
  // No frame runs after DetonateNow, so both mines must go off inside the call.
  EXPECT_TRUE(one.detonated());
  EXPECT_TRUE(two.detonated());
}

TEST_F(CombatFeedbackTest, TheGrenadeWeaponStartsWithTheStoredGrenades) {
  // Zero is among the values because an empty stock has to replace the weapon's own ammo too.
  for (const int stored : {0, 1, 5}) {
    GameVariables::Granade = stored;
    engine::GameObject& grenade = root("Grenade");
    auto& unit = grenade.addComponent<engine::shooter::WeaponUnit>();
    // Differs from each stored value, so a match below can come only from the handler.
    unit.ammo = 99;
    auto& handler = root("Handler").addComponent<GernadeHandler>();
    handler.GernadeObj = &grenade;
    frames(1);
    EXPECT_EQ(unit.ammo, stored);
    EXPECT_EQ(handler.gernadeBehaviour.get(), &unit);
  }
}

TEST_F(CombatFeedbackTest, TheScriptedShooterFiresBurstsOf30ThenReloadsOnceAndPauses) {
  engine::GameObject& shooter = root("Shooter");
  auto& animator = shooter.addComponent<engine::Animator>();
  auto clip = engine::AudioClip::create("shot", 100, 1, std::vector<float>(10, 0.1f));
  auto& sound = shooter.addChild("Sound").addComponent<engine::AudioSource>();
  sound.setClip(clip);
  auto& reload = shooter.addChild("Reload").addComponent<engine::AudioSource>();
  // 1000 samples at 100 per second last 10 s, longer than the pause, so the sound does not run out
  // before the next burst.
  reload.setClip(engine::AudioClip::create("reload", 100, 1, std::vector<float>(1000, 0.1f)));
  engine::GameObject& flash = shooter.addChild("Flash");
  auto& loop = shooter.addComponent<AwienEnimyScripy>();
  loop.Sound = &sound;
  loop.Reload = &reload;
  loop.Flash = &flash;

  int reloadStarts = 0;
  bool reloading = false;
  // -1 means not seen yet, for this time and the next.
  double burstEnd = -1;
  double nextBurst = -1;
  // A burst of at least 6 s and a pause of 3 s fit in the 12 s limit, which ends the loop if no
  // second burst comes.
  for (int f = 0; f < 60 * 12 && nextBurst < 0; ++f) {
    engine_.frame(kFrame);
    // Counts the change from silent to playing; counting frames of playback would give hundreds
    // for a single reload.
    if (reload.isPlaying() && !reloading) {
      ++reloadStarts;
      burstEnd = engine::Time::timeAsDouble();
    }
    reloading = reload.isPlaying();
    // A new burst shows as the count back at zero with the firing flag on, looked for only after
    // the reload was heard.
    if (burstEnd >= 0 && loop.count == 0 && animator.getBool("thisTrigger")) {
      nextBurst = engine::Time::timeAsDouble();
    }
  }
  EXPECT_EQ(reloadStarts, 1);
  // Thirty shots 0.2 s apart take 6 s, so an earlier reload means a burst cut short.
  ASSERT_GE(burstEnd, 30 * 0.2);
  ASSERT_GT(nextBurst, 0);
  EXPECT_NEAR(nextBurst - burstEnd, 3.0, 3 * kFrame);
}

}  // namespace
}  // namespace game
