/*
 * Provides two parameterless operations that send fixed sample texts to ToastController, one per
 * toast length, and describes both to the engine so they can be called by name.
 */
#include "frontend/toast_demo.h"

#include "frontend/toast_controller.h"
#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"

namespace game {

void ToastDemo::ShowSampleToastShort() {
  ToastController::Toast("Hello I am a Sample Short Toast", false);
}

void ToastDemo::ShowSampleToastLong() {
  ToastController::Toast("Hello I am a Sample Long Toast", true);
}

ENGINE_DESCRIBE(ToastDemo) {
  c.operation(ENGINE_MEMBER(ShowSampleToastShort)).operation(ENGINE_MEMBER(ShowSampleToastLong));
}

}  // namespace game
