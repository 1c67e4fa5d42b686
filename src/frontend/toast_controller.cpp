/*
 * Builds an Android toast by calling Java classes through the engine bridge: the player class
 * supplies the current activity, which makeText needs as its context.
 */
#include "frontend/toast_controller.h"

#include <cstdint>

#include "platform/kits/android_bridge.h"

namespace game {

void ToastController::Toast(const std::string& message, bool longLength) {
  ShowToast(message, longLength);
}

void ToastController::ShowToast(const std::string& message, bool longLength) {
  const engine::AndroidJavaClass toastClass("android.widget.Toast");
  const engine::AndroidJavaClass player{std::string(engine::kEnginePlayerClass)};
  const auto activity = player.getStatic<engine::AndroidJavaObject>("currentActivity");
  const auto duration =
      toastClass.getStatic<std::int32_t>(longLength ? "LENGTH_LONG" : "LENGTH_SHORT");
  // makeText only constructs the toast; nothing appears until show is called on it.
  const auto toast =
      toastClass.callStatic<engine::AndroidJavaObject>("makeText", activity, message, duration);
  toast.call("show");
}

}  // namespace game
