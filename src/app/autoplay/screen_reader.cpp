/*
 * Reads and taps interface objects by their scene path. Each query goes through find, which yields
 * an object only while it is active in the hierarchy. Nothing is cached, so an answer holds for
 * the moment it is asked and should be asked again after a frame.
 */
#include "app/autoplay/screen_reader.h"

#include <cctype>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_input.h"

namespace app::autoplay {
namespace {

engine::Vector2 centreOf(const engine::GameObject& object) {
  return engine::RectTransform::frameOf(object).screenRect().center();
}

}  // namespace

engine::GameObject* ScreenReader::find(std::string_view path) const {
  engine::GameObject* object = scenes_.findByPath(path);
  return object != nullptr && object->activeInHierarchy() ? object : nullptr;
}

bool ScreenReader::shown(std::string_view path) const {
  return find(path) != nullptr;
}

bool ScreenReader::tappable(std::string_view path) const {
  const engine::GameObject* object = find(path);
  const auto* widget = object != nullptr ? object->getComponent<engine::Selectable>() : nullptr;
  if (widget == nullptr || !widget->enabled() || !widget->interactable()) {
    return false;
  }
  // Casting at the centre must bring back this very widget. A panel or another control lying over
  // it makes the result differ, and the tap would go astray.
  return engine::UiInput::raycast(centreOf(*object)).selectable == widget;
}

bool ScreenReader::tap(std::string_view path) {
  if (!tappable(path)) {
    return false;
  }
  // The second find cannot come back null: tappable has just found the same path and nothing has
  // run in between.
  return engine::UiInput::tapAt(centreOf(*find(path))) != nullptr;
}

std::optional<std::string> ScreenReader::text(std::string_view path) const {
  const engine::GameObject* object = find(path);
  const auto* label = object != nullptr ? object->getComponent<engine::Text>() : nullptr;
  if (label == nullptr) {
    return std::nullopt;
  }
  return label->text();
}

// Takes the first run of digits and ignores what surrounds it: "12/30" gives 12, "HP 87" gives 87,
// and a minus sign is skipped. A label without digits gives empty rather than 0.
std::optional<int> ScreenReader::number(std::string_view path) const {
  const std::optional<std::string> shownText = text(path);
  if (!shownText) {
    return std::nullopt;
  }
  std::size_t at = 0;
  // The cast matters because isdigit is undefined for negative values, which plain char can hold
  // for non-ASCII text.
  while (at < shownText->size() && !std::isdigit(static_cast<unsigned char>((*shownText)[at]))) {
    ++at;
  }
  if (at == shownText->size()) {
    return std::nullopt;
  }
  int value = 0;
  for (; at < shownText->size() && std::isdigit(static_cast<unsigned char>((*shownText)[at]));
       ++at) {
    value = value * 10 + ((*shownText)[at] - '0');
  }
  return value;
}

std::optional<float> ScreenReader::bar(std::string_view path) const {
  const engine::GameObject* object = find(path);
  const auto* slider = object != nullptr ? object->getComponent<engine::Slider>() : nullptr;
  if (slider == nullptr) {
    return std::nullopt;
  }
  return slider->value();
}

}  // namespace app::autoplay
