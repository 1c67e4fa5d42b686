#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/scene_file/field_codec.h"

namespace engine {

// A shared asset named in the file by a string; null leaves the field empty. A name that cannot be
// loaded stops the load with the loader's reason. The field's codec derives from this and names
// the asset kind for messages:
//
//   template <>
//   struct FieldCodec<std::shared_ptr<const AudioClip>> : AssetFieldCodec<AudioClip> {
//     static constexpr std::string_view what = "a sound name";
//   };
template <class T>
struct AssetFieldCodec {
  static bool read(std::shared_ptr<const T>& out, const nlohmann::json& value,
                   FieldReadContext& context) {
    if (value.is_null()) {
      out.reset();
      return true;
    }
    if (!value.is_string()) {
      return context.expected(FieldCodec<std::shared_ptr<const T>>::what, value);
    }
    std::string error;
    std::shared_ptr<const T> asset =
        T::load(value.get_ref<const std::string&>(), context.dataDir(), error);
    if (asset == nullptr) {
      return context.fail(error);
    }
    out = std::move(asset);
    return true;
  }
  // The asset's name; null for none.
  static void write(const std::shared_ptr<const T>& value, nlohmann::json& out) {
    out = value != nullptr ? nlohmann::json(value->name()) : nlohmann::json();
  }
};

}  // namespace engine
