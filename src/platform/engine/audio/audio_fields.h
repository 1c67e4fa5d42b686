#pragma once

#include <string_view>

#include "platform/engine/animation/asset_field_codec.h"
#include "platform/engine/audio/audio_source.h"

namespace engine {

// A clip by its name: one added in code, else data/sounds/<name>.wav.
template <>
struct FieldCodec<std::shared_ptr<const AudioClip>> : AssetFieldCodec<AudioClip> {
  static constexpr std::string_view what = "a sound name";
};

template <>
struct FieldCodec<AudioRolloffMode> : EnumCodec<AudioRolloffMode> {
  static constexpr EnumName<AudioRolloffMode> names[] = {
      {"Logarithmic", AudioRolloffMode::Logarithmic}, {"Linear", AudioRolloffMode::Linear}};
};

}  // namespace engine
