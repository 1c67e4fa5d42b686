#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/game_host.h"
#include "armory/file_handling.h"
#include "campaign/enemey_counter.h"
#include "campaign/level_completion.h"
#include "campaign/next_level.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/text.h"
#include "platform/kits/local_ad_service.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/soldier_state.h"
#include "platform/shooter/weapon_rack.h"
#include "state/game_variables.h"
#include "support/game_scene_fixture.h"

namespace app {
namespace {

using engine::shooter::NpcVitals;
using game::EnemeyCounter;
using game::GameVariables;
using game::PlayerStats;

// The jungle outpost serves chapter 1 levels 0 to 4: one group per level, an opening cutscene
// for levels 0 to 3; level 4 starts on the radio hill without one.
constexpr int kScene = 4;
constexpr int kLevels = 5;
constexpr int kCutscenes = 4;
constexpr int kMp5 = 1;
constexpr const char* kRoot = "/Mission/PlayerRig";
constexpr const char* kPlayer = "/Mission/PlayerRig/Player";
constexpr const char* kCamera = "/Mission/PlayerRig/CameraPivot/Main Camera";
constexpr const char* kSkip = "/Mission/Screens/Cutscene/Skip";
constexpr const char* kCompletion = "/Mission/Screens/CompletionDialogue";
constexpr const char* kResult = "/Mission/Screens/Result";

std::string group(int level) {
  return "/Level" + std::to_string(level);
}
std::string intro(int level) {
  return "/Cutscenes/Level" + std::to_string(level) + "Intro";
}
std::string phase(int level, int n) {
  return group(level) + "/Phase" + std::to_string(n);
}
std::string outro(int level) {
  return group(level) + "/Outro";
}
std::string spawnOf(int level) {
  return level == 4 ? "/Spawns/Last" : "/Spawns/Level" + std::to_string(level) + "Start";
}
std::string gunSprite(int gun) {
  static const std::array<const char*, 7> names{"pistol", "mp5",  "scarl", "ak74",
                                                "ar15",   "ak47", "m4"};
  return std::string("hud/gun_") + names[static_cast<std::size_t>(gun)];
}

class JungleOutpostTest : public support::GameSceneFixture {
 public:
  void SetUp() override {
    startHost();
    // The first start of the game: its stored values and the weapon catalogue.
    run("frames 2\nset-pref ChapterNumber int 1\nset-pref Level1Check int 1\n"
        "set-pref Coins int 500\nset-pref PistolPurchase int 1\nset-pref MP5Purchase int 1\n");
    ASSERT_NE(game::FileHandling::THIS, nullptr);
  }
  using support::GameSceneFixture::run;

  // The mission for chapter 1 `level` with `gun` chosen in the armory.
  void enter(int level, int gun) {
    GameVariables::Chapter1LevelNo = level;
    auto& carried = game::FileHandling::THIS->ActiveWeapons;
    for (std::size_t i = 1; i < carried.size(); ++i) {
      carried[i] = static_cast<int>(i) == gun;
    }
    run("set-pref SceneNumberChapter1 int " + std::to_string(level) + "\nload-scene " +
        std::to_string(kScene) + "\nframes 2\n");
  }

  // Closes a full-screen ad as a player would, when one is up.
  void closeAds() {
    if (host_->services().ads().screen().fullScreen != engine::FullScreenAd::None) {
      run("close-ad\nframes 1\n");
    }
  }
  // Lets a scene load end and closes the ad that greets it.
  void arrive(int scene) {
    run("until-scene " + std::to_string(scene) + " 10\nseconds 2\n");
    closeAds();
  }

  // Skips the opening cutscene as a player would and waits for the hand-over.
  void skipIntro() { run(std::string("seconds 2.1\nclick ") + kSkip + "\nseconds 3.2\n"); }

  engine::GameObject* find(const std::string& path) { return host_->scenes().findByPath(path); }
  bool active(const std::string& path) {
    engine::GameObject* o = find(path);
    return o != nullptr && o->activeInHierarchy();
  }
  template <typename T>
  T* component(const std::string& path) {
    engine::GameObject* object = find(path);
    return object != nullptr ? object->getComponent<T>() : nullptr;
  }

  // A player who cannot die, for the tests of how a level runs rather than of the fight.
  void makePlayerTough() {
    auto* avatar = component<engine::shooter::PlayerAvatar>(kPlayer);
    ASSERT_NE(avatar, nullptr);
    avatar->maximumHitPoints = avatar->hitPoints = 1e6f;
  }

  // Every soldier of the scene, spawned ones included (a spawner lets them go to the root).
  std::vector<NpcVitals*> soldiers() {
    std::vector<NpcVitals*> all;
    for (const auto& root : host_->scenes().activeScene().roots()) {
      root->getComponentsInChildren(all);
    }
    return all;
  }

  // Enemies alive now whose death counts toward the phase that switches `cleared` on.
  std::vector<NpcVitals*> fighting(const std::string& cleared) {
    std::vector<NpcVitals*> out;
    for (NpcVitals* v : soldiers()) {
      const engine::GameObject* next = v->phaseClearedObject.get();
      if (v->isEnemy && !v->isDead() && next != nullptr && next->path() == cleared) {
        out.push_back(v);
      }
    }
    return out;
  }

  // Shoots the enemies of the phase that switches `cleared` on, each as it comes (spawned ones
  // included), until it is on; false when it stays off for `seconds`.
  bool clearPhase(const std::string& cleared, double seconds) {
    for (double waited = 0; waited < seconds; waited += 0.25) {
      if (active(cleared)) {
        return true;
      }
      for (NpcVitals* enemy : fighting(cleared)) {
        engine::shooter::DamageInfo hit;
        hit.amount = 10000;
        hit.attacker = find(kRoot);
        enemy->ApplyDamage(hit);
      }
      run("seconds 0.25\n");
    }
    return active(cleared);
  }

  // Fights the level from the hand-over to its last cutscene, beat by beat.
  void fightToTheOutro(int level) {
    ASSERT_TRUE(clearPhase(phase(level, 2), 90)) << "phase 1 of level " << level;
    EXPECT_FALSE(active(outro(level)));
    if (level == 2) {
      // The charge by the tankers starts the fuse; the camp answers the blast.
      EXPECT_FALSE(active(phase(2, 2) + "/Counter"));
      run("call /Level2/Phase2/Charge SceneEventRelay.Raise\nseconds 8\n");
      EXPECT_TRUE(active(phase(2, 2) + "/Counter"));
    }
    ASSERT_TRUE(clearPhase(outro(level), 120)) << "phase 2 of level " << level;
  }
};

// A player at the controls, through the runner's input commands only: the look axes turn the
// view onto the nearest living enemy, the aim button is held, fire is held while the crosshair
// is on it, and the move axis walks toward enemies out of reach.
class InputPlayer {
 public:
  explicit InputPlayer(JungleOutpostTest& test) : test_(test) {}

  // One frame of play; false when no enemy is left standing.
  bool step() {
    engine::GameObject* camera = test_.find(kCamera);
    const NpcVitals* target = camera != nullptr ? nearestEnemy(*camera) : nullptr;
    if (target == nullptr) {
      test_.run(
          "axis \"Mouse X\" 0\naxis \"Mouse Y\" 0\naxis Vertical 0\nhold Fire1 off\nframes 1\n");
      return false;
    }
    const engine::Vector3 eye = camera->transform().position();
    const engine::Vector3 to = target->transform().position() + engine::Vector3{0, kChest, 0} - eye;
    const engine::Vector3 forward = camera->transform().forward();
    const float flat = std::hypot(to.x, to.z);
    const float yawError =
        wrap(degrees(std::atan2(to.x, to.z)) - degrees(std::atan2(forward.x, forward.z)));
    const float pitchError = degrees(std::atan2(to.y, flat)) -
                             degrees(std::atan2(forward.y, std::hypot(forward.x, forward.z)));
    const bool onTarget = std::fabs(yawError) < kCone && std::fabs(pitchError) < kCone;
    test_.run("axis \"Mouse X\" " + std::to_string(steer(yawError)) + "\naxis \"Mouse Y\" " +
              std::to_string(steer(pitchError)) + "\naxis Vertical " + (flat > kReach ? "1" : "0") +
              "\nhold Fire2 on\nhold Fire1 " + (onTarget && flat < kReach + 6 ? "on" : "off") +
              "\nframes 1\n");
    return true;
  }

 private:
  static constexpr float kChest = 1.25f;
  static constexpr float kCone = 0.6f;
  static constexpr float kReach = 24;
  static float degrees(float radians) { return radians * 57.2957795f; }
  static float wrap(float a) { return std::remainder(a, 360.0f); }
  static float steer(float error) { return std::clamp(error * 0.15f, -1.0f, 1.0f); }

  const NpcVitals* nearestEnemy(const engine::GameObject& camera) {
    const NpcVitals* best = nullptr;
    float bestDistance = 1e9f;
    for (const NpcVitals* v : test_.soldiers()) {
      if (!v->isEnemy || v->isDead() || !v->gameObject().activeInHierarchy()) {
        continue;
      }
      const engine::Vector3 d = v->transform().position() - camera.transform().position();
      const float distance = std::hypot(d.x, d.z);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = v;
      }
    }
    return best;
  }

  JungleOutpostTest& test_;
};

// The coins the result screen pays for a level: 100 and 20 a kill, 200 a head shot, and the
// accuracy reward, the accuracy being (kills / shots + head shots / kills) x 50, whole.
struct Reward {
  int accuracy = 0;
  int accuracyEarns = 0;
  int total = 0;
  bool gold = false;
};

Reward rewardFor(std::int64_t kills, std::int64_t shots, std::int64_t heads) {
  Reward r;
  std::int64_t accuracy = 0;
  if (kills > 0 && shots > 0) {
    accuracy = 50 * (kills * kills + heads * shots) / (shots * kills);
  } else if (kills > 0) {
    accuracy = 50 * heads / kills;
  }
  r.accuracy = static_cast<int>(accuracy);
  r.accuracyEarns = accuracy <= 50   ? 0
                    : accuracy <= 60 ? 500
                    : accuracy <= 70 ? 1000
                    : accuracy <= 80 ? 1500
                                     : 1;
  r.gold = accuracy > 80;
  r.total = static_cast<int>(kills * 100 + kills * 20 + heads * 200) + r.accuracyEarns;
  return r;
}

TEST_F(JungleOutpostTest, TheFirstLevelPlayedAtTheControlsPaysByTheResultArithmetic) {
  // A new player: chapter 1 level 0 straight from the level screen, with the starting guns.
  run("set-pref Gold int 0\n");
  enter(0, kMp5);
  skipIntro();
  InputPlayer player(*this);
  int frames = 0;
  while (!active(outro(0)) && frames < 60 * 240) {
    ASSERT_FALSE(PlayerStats::playerIsDead) << "the player fell after " << frames / 60 << " s";
    player.step();
    ++frames;
  }
  ASSERT_TRUE(active(outro(0))) << "both phases cleared at the controls";
  run("axis \"Mouse X\" 0\naxis \"Mouse Y\" 0\naxis Vertical 0\nhold Fire1 off\nhold Fire2 off\n"
      "seconds 12\n");
  ASSERT_TRUE(active(kCompletion));
  const int kills = EnemeyCounter::enemykilled;
  const int shots = PlayerStats::GunAmmoUsed;
  const int heads = PlayerStats::headShots;
  EXPECT_EQ(kills, 3) << "the reward counts the kills of the last phase";
  EXPECT_GE(shots, kills);
  const Reward expected = rewardFor(kills, shots, heads);
  run(std::string("click ") + kCompletion + "/Window/Continue\nframes 1\n" + "expect-text " +
      kResult + "/Window/Kills/Coins \"" + std::to_string(kills * 100) + "\"\n" + "expect-text " +
      kResult + "/Window/Objectives/Coins \"" + std::to_string(kills * 20) + "\"\n" +
      "expect-text " + kResult + "/Window/Headshots/Coins \"" + std::to_string(heads * 200) +
      "\"\n" + "expect-text " + kResult + "/Window/Accuracy/Coins \"" +
      std::to_string(expected.accuracyEarns) + "\"\n" + "expect-text " + kResult +
      "/Window/Total/Value \"" + std::to_string(expected.total) + "\"\n" + "expect-field " +
      kResult + "/Window/Accuracy/Bar Slider.value " + std::to_string(expected.accuracy) + "\n" +
      "expect-pref Gold " + (expected.gold ? "1" : "0") + "\n" + "expect-pref Coins 500\n" +
      "click " + kResult + "/Window/Buttons/Continue\n" + "expect-pref Coins " +
      std::to_string(500 + expected.total) + "\n" +
      "until-scene 2 10\nexpect-pref SceneNumberChapter1 1\n");
}

TEST_F(JungleOutpostTest, AWholeRunFromTheLevelScreenThroughTheArmoryToTheNextLevelUnlocked) {
  run("set-pref SceneNumberChapter1 int 1\nload-scene 2\nseconds 0.5\n");
  closeAds();
  run("click /Canvas/Tiles/Chapter1\nframes 1\n"
      "click /Canvas/LevelSelection/LevelPanelC1/Levels/Level2\n");
  arrive(3);
  // The armory's start button takes the chosen gun into the level by the start-game rule.
  run("click /Canvas/NextArrow\nexpect-text /Canvas/WeaponName \"MP5\"\nclick /Canvas/Continue\n");
  arrive(kScene);
  EXPECT_EQ(GameVariables::Chapter1LevelNo, 1);
  ASSERT_TRUE(active(group(1)));
  ASSERT_TRUE(active(intro(1)));
  skipIntro();
  run("expect-field /Mission/UiMain/HUD/Ammo/GunIcon Image.sprite " + gunSprite(kMp5) + "\n");
  makePlayerTough();
  fightToTheOutro(1);
  run(std::string("seconds 12\nclick ") + kCompletion + "/Window/Continue\nframes 1\n");
  const int total = component<game::LevelCompletion>(kResult)->total;
  EXPECT_GT(total, 0);
  run(std::string("expect-pref Coins 500\nclick ") + kResult + "/Window/Buttons/Continue\n" +
      "expect-pref Coins " + std::to_string(500 + total) + "\n");
  arrive(2);
  run("expect-pref SceneNumberChapter1 2\nclick /Canvas/Tiles/Chapter1\nframes 1\n"
      "expect-interactable /Canvas/LevelSelection/LevelPanelC1/Levels/Level3 true\n"
      "expect-active /Canvas/LevelSelection/LevelPanelC1/Levels/Level3/Lock false\n"
      "expect-active /Canvas/LevelSelection/LevelPanelC1/Levels/Level4/Lock true\n");
}

TEST_F(JungleOutpostTest, FinishingChapter1Level6OffersChapter2) {
  run("set-pref SceneNumberChapter1 int 6\nset-pref MP5Purchase int 1\nload-scene 2\nseconds "
      "0.5\n");
  closeAds();
  run("click /Canvas/Tiles/Chapter1\nframes 1\n"
      "click /Canvas/LevelSelection/LevelPanelC1/Levels/Level7\n");
  arrive(3);
  run("click /Canvas/NextArrow\nclick /Canvas/Continue\n");
  arrive(5);
  EXPECT_EQ(GameVariables::Chapter1LevelNo, 6);
  // The river camp's own fights are its scene's business: its result screen's way on is taken.
  std::string onward;
  for (const auto& root : host_->scenes().activeScene().roots()) {
    std::vector<game::NextLevel*> buttons;
    root->getComponentsInChildren(buttons, true);
    for (const game::NextLevel* button : buttons) {
      if (onward.empty() && (button->isNextScene || button->LevelComplitionBack)) {
        onward = button->gameObject().path();
      }
    }
  }
  ASSERT_FALSE(onward.empty()) << "scene 5 has a way on from its result";
  run("call \"" + onward + "\" NextLevel.ChangeScene\n");
  arrive(2);
  run("expect-pref SceneNumberChapter1 7\nexpect-pref ChapterNumber 2\n"
      "expect-interactable /Canvas/Tiles/Chapter2 true\n");
}

TEST_F(JungleOutpostTest, TheHillsAttackersRunIntoTheClaymoresOnTheNorthPath) {
  enter(3, kMp5);
  skipIntro();
  makePlayerTough();
  ASSERT_TRUE(clearPhase(phase(3, 2), 90));
  // The allies are sent to their posts on the hill as the relay warms up.
  run("seconds 2\n");
  EXPECT_TRUE(component<engine::shooter::SoldierState>(phase(3, 1) + "/Rook")->orderedMove);
  EXPECT_TRUE(component<engine::shooter::SoldierState>(phase(3, 1) + "/Kestrel")->orderedMove);
  const std::string mine = phase(3, 2) + "/Claymores/West/Body";
  ASSERT_TRUE(active(mine));
  for (int waited = 0; waited < 90 * 4 && active(mine); ++waited) {
    run("seconds 0.25\n");
  }
  EXPECT_FALSE(active(mine)) << "the north wave crossed the tripwire";
  EXPECT_FALSE(active(phase(3, 2) + "/Claymores/East/Body"));
}

class JungleLevelTest : public JungleOutpostTest, public ::testing::WithParamInterface<int> {};

TEST_P(JungleLevelTest, OpensWithOnlyItsGroupAndCutsceneAndHandsOverAtItsSpawnWithTheChosenGun) {
  const int level = GetParam();
  enter(level, kMp5);
  for (int other = 0; other < kLevels; ++other) {
    EXPECT_EQ(active(group(other)), other == level) << group(other);
  }
  for (int other = 0; other < kCutscenes; ++other) {
    EXPECT_EQ(active(intro(other)), other == level) << intro(other);
  }
  if (level < kCutscenes) {
    EXPECT_FALSE(active("/Mission/UiMain"));
    skipIntro();
    EXPECT_FALSE(active(intro(level)));
  }
  run(std::string("expect-active /Mission/UiMain true\n") + "expect-field " + kPlayer +
      " PlayerAvatar.crosshairEnabled true\n" +
      "expect-field /Mission/UiMain/HUD/Ammo/GunIcon Image.sprite " + gunSprite(kMp5) + "\n");
  const auto* rack =
      component<engine::shooter::WeaponRack>("/Mission/PlayerRig/CameraPivot/Weapons");
  ASSERT_NE(rack, nullptr);
  EXPECT_EQ(rack->currentWeaponNumber(), kMp5);

  const engine::Transform& spawn = find(spawnOf(level))->transform();
  const engine::Transform& player = find(kRoot)->transform();
  EXPECT_NEAR(player.position().x, spawn.position().x, 1e-3);
  EXPECT_NEAR(player.position().z, spawn.position().z, 1e-3);
  EXPECT_NEAR(player.eulerAngles().y, spawn.eulerAngles().y, 0.01);
  // Nobody shoots at a player who has only just been handed the controls.
  EXPECT_EQ(component<engine::shooter::PlayerAvatar>(kPlayer)->hitPoints, 100);
}

TEST_P(JungleLevelTest, PhasesClearInOrderThroughTheLastCutsceneToTheResultScreen) {
  const int level = GetParam();
  enter(level, kMp5);
  if (level < kCutscenes) {
    skipIntro();
  }
  makePlayerTough();
  const int announced = component<EnemeyCounter>(group(level))->Totalenemeycount;
  run("expect-text /Mission/UiMain/HUD/Tally/Count \"0/" + std::to_string(announced) + "\"\n");
  EXPECT_FALSE(active(phase(level, 2)));
  fightToTheOutro(level);
  EXPECT_FALSE(active(kCompletion));
  // The last cutscene plays out, then the level's own words and the result.
  run("seconds 12\n");
  EXPECT_FALSE(active(outro(level)));
  ASSERT_TRUE(active(kCompletion));
  const std::string said =
      component<engine::Text>(std::string(kCompletion) + "/Window/Message")->text();
  EXPECT_FALSE(said.empty());
  const int kills = EnemeyCounter::enemykilled;
  EXPECT_GT(kills, 0);
  run(std::string("click ") + kCompletion + "/Window/Continue\nframes 1\n" + "expect-active " +
      kResult + " true\n");
  const int total = component<game::LevelCompletion>(kResult)->total;
  EXPECT_GE(total, kills * 120);
  run(std::string("click ") + kResult + "/Window/Buttons/Continue\n" + "expect-pref Coins " +
      std::to_string(500 + total) + "\nuntil-scene 2 10\n" + "expect-pref SceneNumberChapter1 " +
      std::to_string(level + 1) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Chapter1, JungleLevelTest, ::testing::Range(0, kLevels),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return "Level" + std::to_string(param.param);
                         });

}  // namespace
}  // namespace app
