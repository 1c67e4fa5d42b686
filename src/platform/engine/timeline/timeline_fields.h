/*
 * Lets timelines and wrap modes serve as component fields: a timeline is written as its name, and
 * a wrap mode as one of the words in the table, None or Hold.
 */
#pragma once

#include <string_view>

#include "platform/engine/animation/asset_field_codec.h"
#include "platform/engine/timeline/timeline_player.h"

namespace engine {

// A timeline by its name under data/timelines.
template <>
struct FieldCodec<std::shared_ptr<const TimelineAsset>> : AssetFieldCodec<TimelineAsset> {
  static constexpr std::string_view what = "a timeline name";
};

template <>
struct FieldCodec<TimelineWrapMode> : EnumCodec<TimelineWrapMode> {
  static constexpr EnumName<TimelineWrapMode> names[] = {{"None", TimelineWrapMode::None},
                                                         {"Hold", TimelineWrapMode::Hold}};
};

}  // namespace engine
