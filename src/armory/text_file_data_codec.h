#pragma once

// Scene-file form of the catalogue's configured rows:
//   {"FileNumber": [{"DataSet": [range, ammo, damage, interval, force, clip]}, ... seven rows]}

#include <tuple>

#include "armory/text_file_data.h"
#include "platform/engine/scene_file/field_codec.h"

namespace engine {

template <>
struct FieldCodec<game::TextFileData::RowData> : RecordCodec<game::TextFileData::RowData> {
  static constexpr auto members =
      std::make_tuple(ENGINE_RECORD_MEMBER(game::TextFileData::RowData, DataSet));
};

template <>
struct FieldCodec<game::TextFileData> : RecordCodec<game::TextFileData> {
  static constexpr auto members =
      std::make_tuple(ENGINE_RECORD_MEMBER(game::TextFileData, FileNumber));
};

}  // namespace engine
