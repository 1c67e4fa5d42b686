#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/sprite.h"
#include "platform/engine/ui/text.h"

namespace game {

// The eagle-vision button: spends a stored charge to outline every enemy for 200 frames while
// its radial bar fills.
class OultlineController : public engine::Component {
 public:
  ENGINE_CLASS(OultlineController);
  static constexpr float kStepPerFrame = 0.005f;

  // Eagle vision is running. Process-wide, so a vision outlives the scene it started in.
  static inline bool shutdown = false;
  static inline std::int32_t counter = 0;

  engine::Handle<engine::Image> radialBar;
  engine::Handle<engine::Image> eye;
  engine::Handle<engine::Text> mytext;
  float timer = 0;
  bool startCounter = false;
  bool eyeVisionwait = false;
  // [0] idle picture, [1] active picture.
  std::vector<engine::SpriteRef> eyes;

  void Start() override;
  void Update() override;
  void EnemyLocator();
  // Back to idle with the stored charge count, as a level's combat begins.
  void ResetVision();

 private:
  void showCount();
  void showEye(std::size_t picture);
  void showBadge(bool shown);
  engine::Button* button() const { return button_.get(); }

  engine::Handle<engine::Button> button_;
  int frames_ = 0;  // of the running vision; the bar is derived from it so 200 frames fill it
};

// Whether the outline markers outline their enemies now: exactly while a vision runs.
bool eagleVisionRunning();

}  // namespace game
