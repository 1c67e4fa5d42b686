/*
 * Handles the menu's button presses: most play a sound, some request an interstitial ad, and then
 * a panel, scene or service is acted on. Panels open at once but close in two steps. The close
 * button raises a flag on the panel's Animator and schedules a second method with Invoke, which
 * deactivates the object once the delay has passed. Panels that are not assigned produce a log
 * warning instead of stopping the handler.
 */
#include "frontend/ui_manager.h"

#include <cstdint>
#include <string>

#include "common/game_requests.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "platform/kits/app_services.h"
#include "platform/kits/kit_settings.h"
#include "platform/kits/url_opener.h"
#include "services/ads_controller.h"
#include "state/game_variables.h"
#include "state/scene_indices.h"

namespace game {
namespace {

// The field name is used only in the warning, so a missing panel can be traced to the scene field
// that should hold it.
void setShown(const engine::Handle<engine::GameObject>& panel, const char* field, bool shown) {
  if (engine::GameObject* object = panel.get()) {
    object->setActive(shown);
  } else {
    engine::Log::warning(std::string("UIManager: no ") + field + " panel to " +
                         (shown ? "show" : "hide"));
  }
}

// Starts the panel's closing animation through its controller's flag.
void startClosing(const engine::Handle<engine::GameObject>& panel, const char* field,
                  const char* parameter) {
  // The Animator must sit on the panel object itself. If it is missing, the caller still schedules
  // the delayed hide, so the panel closes without its animation.
  engine::GameObject* object = panel.get();
  engine::Animator* animator =
      object != nullptr ? object->getComponent<engine::Animator>() : nullptr;
  if (animator == nullptr) {
    engine::Log::warning(std::string("UIManager: ") + field + " has no Animator to close with");
    return;
  }
  // The parameter has to exist in the panel's controller: setBool keeps an unknown name as a new
  // parameter that no transition tests, and the closing state would not be reached.
  animator->setBool(parameter, true);
}

}  // namespace

void UIManager::Start() {
  THIS = this;
  // Wraps rather than overflows on a damaged count.
  GameVariables::GamerRunNumber =
      static_cast<std::int32_t>(static_cast<std::int64_t>(GameVariables::GamerRunNumber) + 1);
  // The counter has already been raised, so starting from 0 the panel first opens on the third
  // Start, then on the sixth, for as long as RateUSCheck stays 0.
  if (GameVariables::RateUSCheck == 0 && GameVariables::GamerRunNumber % 3 == 0) {
    engine::Log::info("Here");
    playSound("PopUpOpen");
    setShown(RateUsPanel, "RateUsPanel", true);
  }
  // Returns the game to normal speed, whatever time scale was in force before the menu started.
  engine::Time::setTimeScale(1);
  UpdateCoinStats();
}

void UIManager::OnDestroy() {
  // If another manager has already taken THIS in its own Start, destroying this one must not clear
  // that newer pointer.
  if (THIS == this) {
    THIS = nullptr;
  }
}

void UIManager::UpdateCoinStats() {
  setText(CoinText, std::to_string(GameVariables::Coins.get()));
  setText(GoldText, std::to_string(GameVariables::Gold.get()));
}

void UIManager::StartButton() {
  playSound("GameStart");
  requestInterstitial();
  engine::Engine::current().scenes().loadScene(scenes::kChapterScreen);
}

void UIManager::SettingsButton() {
  requestInterstitial();
  setShown(SettingsPanel, "SettingsPanel", true);
  playSound("PopUpOpen");
}

void UIManager::SettingsCloseBtn() {
  startClosing(SettingsPanel, "SettingsPanel", "set");
  playSound("PopUpClose");
  // The panel stays active for a second so that the closing animation can be seen. The method is
  // found by its name as text, so renaming closeSettings means changing this string too.
  Invoke("closeSettings", 1.0f);
}

void UIManager::closeSettings() {
  requestInterstitial();
  setShown(SettingsPanel, "SettingsPanel", false);
}

void UIManager::ExitButton() {
  playSound("PopUpOpen");
  setShown(ExitPanel, "ExitPanel", true);
}

void UIManager::ExitCloseBtn() {
  requestInterstitial();
  playSound("PopUpClose");
  startClosing(ExitPanel, "ExitPanel", "set");
  Invoke("ExitClose", 1.0f);
}

void UIManager::ExitClose() {
  setShown(ExitPanel, "ExitPanel", false);
}

void UIManager::ExitGame() {
  playSound("Warning");
  engine::Engine::current().requestQuit();
}

void UIManager::Shop() {
  requestInterstitial();
  playSound("PopUpOpen");
  setShown(ShopPanel, "ShopPanel", true);
}

void UIManager::ShopCloseButton() {
  playSound("PopUpClose");
  startClosing(ShopPanel, "ShopPanel", "set");
  Invoke("ShopClose", 1.0f);
}

void UIManager::ShopClose() {
  setShown(ShopPanel, "ShopPanel", false);
}

void UIManager::IngameShop() {
  playSound("PopUpOpen");
  requestInterstitial();
  setShown(InGameShop, "InGameShop", true);
}

void UIManager::IngameShopCloseButton() {
  playSound("PopUpClose");
  startClosing(InGameShop, "InGameShop", "set");
  // This panel is hidden after 0.6 seconds rather than the full second used for settings, exit and
  // shop; the delay should cover the length of its closing animation.
  Invoke("IngameShopClose", 0.6f);
}

void UIManager::IngameShopClose() {
  setShown(InGameShop, "InGameShop", false);
}

void UIManager::RateUS() {
  playSound("PopUpOpen");
  if (AdsController* ads = AdsController::THIS) {
    ads->RateUS();
  }
  // Set even when there is no AdsController, so Start stops offering the panel after one press.
  // The panel itself is not hidden here.
  GameVariables::RateUSCheck = 1;
}

void UIManager::LaterClick() {
  playSound("PopUpClose");
  // This panel's closing flag is called "Onset", unlike the "set" of the others. RateUSCheck is
  // left at 0, so the panel can come back on a later start.
  startClosing(RateUsPanel, "RateUsPanel", "Onset");
  Invoke("LaterClose", 0.6f);
}

void UIManager::LaterClose() {
  setShown(RateUsPanel, "RateUsPanel", false);
}

void UIManager::ShareUS() {
  playSound("PopUpOpen");
  if (AdsController* ads = AdsController::THIS) {
    ads->ShareUS();
  }
}

void UIManager::PrivacyPolicy() {
  playSound("Click");
  // Without an opener the button only plays its click.
  if (engine::UrlOpener* opener = engine::AppServices::opener()) {
    opener->open(engine::KitSettings::active().links.privacyPolicyAddress);
  }
}

// The delayed closing methods are described beside the button handlers, under the same names that
// the Invoke calls pass.
ENGINE_DESCRIBE(UIManager) {
  c.field(ENGINE_MEMBER(SettingsPanel))
      .field(ENGINE_MEMBER(ExitPanel))
      .field(ENGINE_MEMBER(ShopPanel))
      .field(ENGINE_MEMBER(InGameShop))
      .field(ENGINE_MEMBER(RateUsPanel))
      .field(ENGINE_MEMBER(Warning))
      .field(ENGINE_MEMBER(WarningText))
      .field(ENGINE_MEMBER(WarningMsg))
      .field(ENGINE_MEMBER(CoinText))
      .field(ENGINE_MEMBER(GoldText))
      .operation(ENGINE_MEMBER(UpdateCoinStats))
      .operation(ENGINE_MEMBER(StartButton))
      .operation(ENGINE_MEMBER(SettingsButton))
      .operation(ENGINE_MEMBER(SettingsCloseBtn))
      .operation(ENGINE_MEMBER(closeSettings))
      .operation(ENGINE_MEMBER(ExitButton))
      .operation(ENGINE_MEMBER(ExitCloseBtn))
      .operation(ENGINE_MEMBER(ExitClose))
      .operation(ENGINE_MEMBER(ExitGame))
      .operation(ENGINE_MEMBER(Shop))
      .operation(ENGINE_MEMBER(ShopCloseButton))
      .operation(ENGINE_MEMBER(ShopClose))
      .operation(ENGINE_MEMBER(IngameShop))
      .operation(ENGINE_MEMBER(IngameShopCloseButton))
      .operation(ENGINE_MEMBER(IngameShopClose))
      .operation(ENGINE_MEMBER(RateUS))
      .operation(ENGINE_MEMBER(LaterClick))
      .operation(ENGINE_MEMBER(LaterClose))
      .operation(ENGINE_MEMBER(ShareUS))
      .operation(ENGINE_MEMBER(PrivacyPolicy));
}

}  // namespace game
