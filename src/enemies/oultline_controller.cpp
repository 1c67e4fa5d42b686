/*
 * Runs a timed vision from a button click. EnemyLocator checks for a charge and raises the static
 * shutdown flag, which eagleVisionRunning reports to its callers. Update then spends the charge,
 * fills the bar frame by frame and returns the button, badge and picture to idle once the bar is
 * full. ResetVision ends a vision early.
 */
#include "enemies/oultline_controller.h"

#include <string>

#include "common/game_requests.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "state/game_variables.h"

namespace game {

ENGINE_DESCRIBE(OultlineController) {
  c.field(ENGINE_MEMBER(radialBar))
      .field(ENGINE_MEMBER(eye))
      .field(ENGINE_MEMBER(mytext))
      .field(ENGINE_MEMBER(eyes))
      .operation(ENGINE_MEMBER(EnemyLocator));
}

bool eagleVisionRunning() {
  return OultlineController::shutdown;
}

void OultlineController::Start() {
  button_ = gameObject().getComponent<engine::Button>();
  if (engine::Button* b = button()) {
    b->onClick().addListener([self = engine::Handle<OultlineController>(this)] {
      if (OultlineController* controller = self.get()) {
        controller->EnemyLocator();
      }
    });
  }
  if (shutdown) {
    showCount();
    showEye(0);
  }
}

void OultlineController::showCount() {
  setText(mytext, std::to_string(GameVariables::Vission.get()));
}

void OultlineController::showEye(std::size_t picture) {
  engine::Image* image = eye.get();
  if (image != nullptr && picture < eyes.size()) {
    image->setSprite(eyes[picture]);
  }
}

void OultlineController::showBadge(bool shown) {
  engine::Text* text = mytext.get();
  if (text == nullptr) {
    return;
  }
  // The text's parent is switched, so whatever else sits under it is hidden or shown with the
  // number.
  if (engine::Transform* badge = text->transform().parent()) {
    badge->gameObject().setActive(shown);
  }
}

void OultlineController::EnemyLocator() {
  if (GameVariables::Vission <= 0) {
    engine::Log::info("More Eagle Vision");
    return;
  }
  shutdown = !shutdown;
  if (shutdown) {
    // Leaves the spending to the next Update, which takes one charge and clears this flag. A
    // vision carried into a new scene meets a controller whose flag starts false, so it isn't
    // charged twice.
    eyeVisionwait = true;
    showBadge(false);
    showEye(1);
  }
}

void OultlineController::Update() {
  if (!shutdown) {
    return;
  }
  engine::Image* bar = radialBar.get();
  // Without a bar, timer stands in for the fill, so the vision still ends.
  const float fill = bar != nullptr ? bar->fillAmount() : timer;
  if (fill < 1) {
    if (eyeVisionwait && GameVariables::Vission >= 1) {
      GameVariables::Vission = GameVariables::Vission - 1;
      showCount();
      eyeVisionwait = false;
    }
    ++frames_;
    // Multiplying the frame count avoids the rounding error that repeated adding would build up:
    // frame 100 gives 0.5 and frame 200 gives 1, and the Update after that ends the vision.
    timer = static_cast<float>(frames_) * kStepPerFrame;
    if (bar != nullptr) {
      bar->setFillAmount(timer);
    }
    if (engine::Button* b = button()) {
      b->setInteractable(false);
    }
    return;
  }
  shutdown = false;
  frames_ = 0;
  timer = 0;
  if (bar != nullptr) {
    bar->setFillAmount(0);
  }
  if (engine::Button* b = button()) {
    b->setInteractable(true);
  }
  showBadge(true);
  showEye(0);
}

void OultlineController::ResetVision() {
  counter = GameVariables::Vission;
  shutdown = false;
  frames_ = 0;
  timer = 0;
  if (engine::Image* bar = radialBar.get()) {
    bar->setFillAmount(0);
  }
  showEye(0);
  setText(mytext, std::to_string(counter));
}

}  // namespace game
