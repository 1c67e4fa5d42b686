#pragma once

// Scene-file form of the catalogue's configured rows:
//   {"FileNumber": [{"DataSet": [range, ammo, damage, interval, force, clip]}, ... seven rows]}

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "armory/text_file_data.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/scene_file/field_read_context.h"

namespace engine {

namespace detail {

// Reads the one member `key` of a JSON object, refusing any other member.
template <class T>
bool readOnlyMember(T& out, const nlohmann::json& value, std::string_view key,
                    FieldReadContext& context) {
  if (!value.is_object()) {
    return context.expected("an object with \"" + std::string(key) + "\"", value);
  }
  for (const auto& [name, part] : value.items()) {
    if (name != key) {
      return context.fail("unknown key \"" + name + "\"");
    }
  }
  const auto found = value.find(std::string(key));
  if (found == value.end()) {
    return context.fail("missing \"" + std::string(key) + "\"");
  }
  return context.member(key, [&] { return FieldCodec<T>::read(out, *found, context); });
}

}  // namespace detail

template <>
struct FieldCodec<game::TextFileData::RowData> {
  static bool read(game::TextFileData::RowData& out, const nlohmann::json& value,
                   FieldReadContext& context) {
    return detail::readOnlyMember(out.DataSet, value, "DataSet", context);
  }
};

template <>
struct FieldCodec<game::TextFileData> {
  static bool read(game::TextFileData& out, const nlohmann::json& value,
                   FieldReadContext& context) {
    return detail::readOnlyMember(out.FileNumber, value, "FileNumber", context);
  }
};

}  // namespace engine
