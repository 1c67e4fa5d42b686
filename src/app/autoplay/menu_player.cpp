#include "app/autoplay/menu_player.h"

#include <optional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/kits/local_ad_service.h"

namespace app::autoplay {
namespace {

constexpr int kSplash = 0;
constexpr int kMainMenu = 1;
constexpr int kLevelScreen = 2;
constexpr int kArmory = 3;
constexpr int kFirstMission = 4;

std::string levelButton(const LevelId& level) {
  return std::string("/Canvas/LevelSelection/LevelPanelC") + std::to_string(level.chapter) +
         "/Levels/Level" + std::to_string(level.level + 1);
}

std::string chapterTile(const LevelId& level) {
  return "/Canvas/Tiles/Chapter" + std::to_string(level.chapter);
}

}  // namespace

void MenuPlayer::aimFor(const LevelId& level) {
  level_ = level;
  shopStep_ = kKitsTab;
  leftMission_ = false;
}

bool MenuPlayer::tapLater(const char* path) {
  if (!screen_.tap(path)) {
    return false;
  }
  nextTapAt_ = static_cast<float>(engine_.clock().unscaledTime()) + kTapPause;
  return true;
}

bool MenuPlayer::tick() {
  engine::SceneManager& scenes = engine_.scenes();
  const int scene = scenes.activeBuildIndex();
  leftMission_ = leftMission_ || scene < kFirstMission;
  if (leftMission_ && scene == level_.missionScene() && !scenes.loadPending()) {
    return true;
  }
  const float now = static_cast<float>(engine_.clock().unscaledTime());
  if (now < nextTapAt_ || scenes.loadPending()) {
    return false;
  }
  // A full-screen ad first: its close button.
  if (ads_.screen().fullScreen != engine::FullScreenAd::None) {
    ads_.closeShownAd();
    nextTapAt_ = now + kTapPause;
    return false;
  }
  switch (scene) {
    case kSplash:
      break;
    case kMainMenu:
      // Every third start of the menu asks for a rating; a player taps "later".
      if (!tapLater("/Canvas/RateUsPanel/Window/Later")) {
        tapLater("/Canvas/Menu/Start");
      }
      break;
    case kLevelScreen: {
      const std::string level = levelButton(level_);
      if (screen_.tappable(level)) {
        tapLater(level.c_str());
      } else {
        tapLater(chapterTile(level_).c_str());
      }
      break;
    }
    case kArmory:
      shop();
      break;
    default:
      leaveMission();
      break;
  }
  return false;
}

bool MenuPlayer::buyHere(int wanted) {
  // A purchase only when the coins cover it and the stock is below what the player wants.
  const int coins = screen_.number("/Canvas/TopBar/Coins/Amount").value_or(0);
  const std::optional<int> price = screen_.number("/Canvas/PriceTag/Price");
  const int owned = screen_.number("/Canvas/Info/Quantity/Count").value_or(0);
  return bought_ < wanted && owned < wanted && price && *price <= coins && tapLater("/Canvas/Buy");
}

void MenuPlayer::leaveMission() {
  // Another mission on screen: whichever way out it shows, else home through the pause panel.
  for (const char* way : {"/Mission/Screens/Result/Window/Buttons/Continue",
                          "/Mission/Screens/CompletionDialogue/Window/Continue",
                          "/Mission/Screens/DeathScreen/Failed/Window/Buttons/MainMenu",
                          "/Mission/UiMain/HUD/PausePanel/Window/Home",
                          "/Mission/Screens/Cutscene/Skip", "/Mission/UiMain/HUD/PauseButton"}) {
    if (tapLater(way)) {
      return;
    }
  }
}

void MenuPlayer::pickGun() {
  // The guns page round, best last: back from the best, the first one owned or affordable.
  constexpr int kGuns = 7;
  const std::optional<std::string> name = screen_.text("/Canvas/WeaponName");
  if (shopStep_ == kBestGun && (name == kBestGunName || pages_ >= kGuns)) {
    shopStep_ = kPickGun;
    pages_ = 0;
    return;
  }
  if (shopStep_ == kPickGun) {
    const int coins = screen_.number("/Canvas/TopBar/Coins/Amount").value_or(0);
    const std::optional<int> price = screen_.number("/Canvas/PriceTag/Price");
    if (screen_.text("/Canvas/PriceTag/Price") == "OWNED" || pages_ >= kGuns) {
      shopStep_ = kUpgrade;
      return;
    }
    if (price && *price <= coins && tapLater("/Canvas/Buy")) {
      return;
    }
  }
  if (tapLater("/Canvas/PrevArrow")) {
    ++pages_;
  }
}

void MenuPlayer::shop() {
  // A refusal or a notice closes first and ends that purchase.
  for (const char* dialog : {"/Canvas/WarningDialog/Box/Ok", "/Canvas/UpgradePanel/Box/Ok"}) {
    if (tapLater(dialog)) {
      shopStep_ = shopStep_ < kGrenadesTab ? kGrenadesTab : shopStep_ < kGunsTab ? kGunsTab : kDone;
      return;
    }
  }
  if (screen_.shown("/Canvas/PurchasePanel")) {
    tapLater("/Canvas/PurchasePanel/Box/Confirm");
    ++bought_;
    return;
  }
  // Health kits keep a player alive longest for their price, then grenades for the groups,
  // then the best gun the coins left reach, then that gun's damage.
  switch (shopStep_) {
    case kKitsTab:
    case kGrenadesTab:
      // A tab counts once tapped: the scene's fade-in may still cover it.
      if (tapLater(shopStep_ == kKitsTab ? "/Canvas/HealthKitsTab" : "/Canvas/GrenadesTab")) {
        bought_ = 0;
        ++shopStep_;
      }
      break;
    case kKits:
    case kGrenades:
      if (!buyHere(shopStep_ == kKits ? 3 : 2)) {
        ++shopStep_;
      }
      break;
    case kGunsTab:
      if (tapLater("/Canvas/GunsTab")) {
        pages_ = 0;
        ++shopStep_;
      }
      break;
    case kBestGun:
    case kPickGun:
      pickGun();
      break;
    case kUpgrade:
      tapLater("/Canvas/Info/Stats/Damage/Upgrade");
      ++shopStep_;
      break;
    default:
      // Continue takes a gun the player owns: browse on to one.
      if (!tapLater("/Canvas/Continue")) {
        tapLater("/Canvas/NextArrow");
      }
      break;
  }
}

}  // namespace app::autoplay
