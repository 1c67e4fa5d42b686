/*
 * Teaches the scene-file field codecs to read an Animator's controller reference and update mode
 * from text.
 */
#pragma once

#include <string_view>

#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/asset_field_codec.h"

namespace engine {

// A controller by its name under data/animators.
template <>
struct FieldCodec<std::shared_ptr<const AnimatorController>> : AssetFieldCodec<AnimatorController> {
  static constexpr std::string_view what = "an animator controller name";
};

// These strings are the spellings accepted in scene data, so renaming one stops existing data from
// matching.
template <>
struct FieldCodec<AnimatorUpdateMode> : EnumCodec<AnimatorUpdateMode> {
  static constexpr EnumName<AnimatorUpdateMode> names[] = {
      {"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}};
};

}  // namespace engine
