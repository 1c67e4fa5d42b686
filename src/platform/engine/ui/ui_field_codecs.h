#pragma once

// Scene-file codecs of the UI field types. Include this where a class with such fields (sprites,
// UI events, UI enums) is declared to the registry.

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/scene_file/field_read_context.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/sprite.h"
#include "platform/engine/ui/sprites.h"
#include "platform/engine/ui/text_anchor.h"
#include "platform/engine/ui/ui_event.h"

namespace engine {

// A sprite by name, from the data folder's sprites/; null means no sprite. A name that does not
// load stops the load.
template <>
struct FieldCodec<SpriteRef> {
  static bool read(SpriteRef& out, const nlohmann::json& value, FieldReadContext& context) {
    if (value.is_null()) {
      out.reset();
      return true;
    }
    if (!value.is_string()) {
      return context.expected("a sprite name", value);
    }
    std::string error;
    SpriteRef sprite =
        Sprites::load(value.get_ref<const std::string&>(), context.dataDir() / "sprites", error);
    if (!sprite) {
      return context.fail(error);
    }
    out = std::move(sprite);
    return true;
  }
  static void write(const SpriteRef& value, nlohmann::json& out) {
    out = value != nullptr ? nlohmann::json(value->name) : nlohmann::json();
  }
};

// The persistent listeners of a UI event: a list of operation bindings
//   [{"target": "/Path", "component": "ClassName", "operation": "Name", "argument": 3}, ...]
// The event's own arguments are not passed on; an operation takes its argument from the binding.
template <class... Args>
struct FieldCodec<UiEvent<Args...>> {
  static bool read(UiEvent<Args...>& out, const nlohmann::json& value, FieldReadContext& context) {
    if (!value.is_array()) {
      return context.expected("a list of operation bindings", value);
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
      const bool ok = context.element(i, [&] {
        return context.bindOperation(value[i], [&out](std::function<void()> call) {
          out.addPersistentListener([call = std::move(call)](Args...) { call(); });
        });
      });
      if (!ok) {
        return false;
      }
    }
    return true;
  }
};

template <>
struct FieldCodec<TextAnchor> : EnumCodec<TextAnchor> {
  static constexpr EnumName<TextAnchor> names[] = {
      {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight}};
};

template <>
struct FieldCodec<FillMethod> : EnumCodec<FillMethod> {
  static constexpr EnumName<FillMethod> names[] = {{"None", FillMethod::None},
                                                   {"Horizontal", FillMethod::Horizontal},
                                                   {"Vertical", FillMethod::Vertical},
                                                   {"Radial360", FillMethod::Radial360}};
};

template <>
struct FieldCodec<SliderDirection> : EnumCodec<SliderDirection> {
  static constexpr EnumName<SliderDirection> names[] = {
      {"LeftToRight", SliderDirection::LeftToRight},
      {"RightToLeft", SliderDirection::RightToLeft},
      {"BottomToTop", SliderDirection::BottomToTop},
      {"TopToBottom", SliderDirection::TopToBottom}};
};

template <>
struct FieldCodec<CanvasScaleMode> : EnumCodec<CanvasScaleMode> {
  static constexpr EnumName<CanvasScaleMode> names[] = {
      {"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
      {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}};
};

template <>
struct FieldCodec<ScreenMatchMode> : EnumCodec<ScreenMatchMode> {
  static constexpr EnumName<ScreenMatchMode> names[] = {
      {"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
      {"Expand", ScreenMatchMode::Expand},
      {"Shrink", ScreenMatchMode::Shrink}};
};

}  // namespace engine
