/*
 * Declares a component that holds handles to its panels and texts and a method for each button.
 * Closing methods come in pairs: the one tied to the button starts the animation, and its partner
 * hides the panel later.
 */
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/text.h"

namespace game {

// The main menu: coin and gold counters, the start button and the pop-up panels, with the shared
// message panel that other screens report through.
class UIManager : public engine::Component {
 public:
  ENGINE_CLASS(UIManager);
  // Set in Start and cleared in OnDestroy, so it is null before the menu starts and after it is
  // gone; callers have to test it.
  static inline UIManager* THIS = nullptr;

  engine::Handle<engine::GameObject> SettingsPanel;
  engine::Handle<engine::GameObject> ExitPanel;
  engine::Handle<engine::GameObject> ShopPanel;
  engine::Handle<engine::GameObject> InGameShop;
  engine::Handle<engine::GameObject> RateUsPanel;
  engine::Handle<engine::GameObject> Warning;
  engine::Handle<engine::Text> WarningText;
  engine::Handle<engine::Text> WarningMsg;
  engine::Handle<engine::Text> CoinText;
  engine::Handle<engine::Text> GoldText;

  void Start() override;
  void OnDestroy() override;

  // Copies the stored coin and gold totals into the texts. Call it again after either total
  // changes, since nothing here watches them.
  void UpdateCoinStats();
  void StartButton();
  void SettingsButton();
  void SettingsCloseBtn();
  void closeSettings();
  void ExitButton();
  void ExitCloseBtn();
  void ExitClose();
  void ExitGame();
  void Shop();
  void ShopCloseButton();
  void ShopClose();
  void IngameShop();
  void IngameShopCloseButton();
  void IngameShopClose();
  void RateUS();
  void LaterClick();
  void LaterClose();
  void ShareUS();
  void PrivacyPolicy();
};

}  // namespace game
