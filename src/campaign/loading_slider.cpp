#include "campaign/loading_slider.h"

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/game_requests.h"
#include "platform/engine/animation/animation_fields.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"

namespace game {

void LoadingSlider::OnEnable() {
  enabledFrame_ = engine::Time::frameCount();
  if (engine::Slider* bar = LoadingSliderBar.get()) {
    bar->setValue(0);
  }
  setText(LoadingText, "0%");
}

void LoadingSlider::LateUpdate() {
  engine::Slider* bar = LoadingSliderBar.get();
  // The frame that shows the screen shows it at "0%": the count starts with the next one.
  if (bar == nullptr || engine::Time::frameCount() == enabledFrame_) {
    return;
  }
  bar->setValue(bar->value() + 1);
  show(bar->value() * 20);
}

void LoadingSlider::show(float value) {
  engine::Text* text = LoadingText.get();
  if (text == nullptr) {
    return;
  }
  // The shortest form that reads back as the value: 20 is "20", 12.5 is "12.5". Short enough
  // to stay in the string's own buffer, so a frame allocates nothing.
  char digits[32];
  const auto written = std::to_chars(digits, digits + sizeof digits - 1, value);
  *written.ptr = '%';
  const std::string_view shown(digits, static_cast<std::size_t>(written.ptr + 1 - digits));
  if (text->text() != shown) {
    text->setText(std::string(shown));
  }
}

ENGINE_DESCRIBE(LoadingSlider) {
  c.field(ENGINE_MEMBER(LoadingSliderBar)).field(ENGINE_MEMBER(LoadingText));
}

}  // namespace game
