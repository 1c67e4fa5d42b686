#include "frontend/toast_demo.h"

#include "frontend/toast_controller.h"

namespace game {

void ToastDemo::ShowSampleToastShort() {
  ToastController::Toast("Hello I am a Sample Short Toast", false);
}

void ToastDemo::ShowSampleToastLong() {
  ToastController::Toast("Hello I am a Sample Long Toast", true);
}

}  // namespace game
