#pragma once

#include "app/autoplay/level_id.h"
#include "app/autoplay/screen_reader.h"

namespace engine {
class Engine;
class LocalAdService;
class SettingsStore;
}  // namespace engine

namespace app::autoplay {

// Walks the menus to a level as a player does: waits out the splash, taps start on the main
// menu, closes the ads, opens the chapter and taps the level on the level screen, and in the
// armory shops, then continues. One tap at a time, at a person's pace.
class MenuPlayer {
 public:
  MenuPlayer(engine::Engine& engine, ScreenReader& screen, engine::LocalAdService& ads)
      : engine_(engine), screen_(screen), ads_(ads) {}

  // Heading for `level`; the armory is visited afresh.
  void aimFor(const LevelId& level);
  // One frame of menu play; true once the level's mission scene is in place.
  bool tick();

  static constexpr float kTapPause = 0.7f;

 private:
  enum ShopStep {
    kKitsTab,
    kKits,
    kGrenadesTab,
    kGrenades,
    kGunsTab,
    kBestGun,
    kPickGun,
    kUpgrade,
    kDone
  };
  static constexpr const char* kBestGunName = "M4";

  void shop();
  // Pages to the best gun owned or affordable, buying it when it is not owned yet.
  void pickGun();
  void leaveMission();
  // Buys the item on show once, up to `wanted` in stock.
  bool buyHere(int wanted);
  bool tapLater(const char* path);

  engine::Engine& engine_;
  ScreenReader& screen_;
  engine::LocalAdService& ads_;
  LevelId level_;
  float nextTapAt_ = 0;
  int shopStep_ = kKitsTab;
  int bought_ = 0;
  int pages_ = 0;
  // The previous level's mission is behind us.
  bool leftMission_ = false;
};

}  // namespace app::autoplay
