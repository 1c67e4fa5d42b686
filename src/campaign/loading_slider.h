#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"

namespace game {

// The loading screen's bar: a timed animation that fills one step a frame from the moment the
// screen is shown, whatever the real load does.
class LoadingSlider : public engine::Component {
 public:
  ENGINE_CLASS(LoadingSlider);
  engine::Handle<engine::Slider> LoadingSliderBar;
  engine::Handle<engine::Text> LoadingText;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  void show(float value);

  std::int64_t enabledFrame_ = -1;
};

}  // namespace game
