#pragma once

#include <string>

namespace game {

// Short notices shown with the Android toast widget, reached through the engine's bridge.
class ToastController {
 public:
  static void Toast(const std::string& message, bool longLength);
  static void ShowToast(const std::string& message, bool longLength);
};

}  // namespace game
