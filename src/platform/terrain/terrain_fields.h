/*
 * Reads and writes hills, flats and bands as JSON objects through two variadic helpers that walk a
 * list of named members. The macro turns each such list into a FieldCodec specialisation, so
 * reading and writing share the same keys. Reading starts from a default record, checks the keys,
 * then reads the members in list order until one fails.
 */
#pragma once

// Scene-file codecs of the terrain's records. Each is an object whose keys are optional (a
// missing one keeps its default) but never unknown, so a misspelt key stops the load.

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/engine/scene_file/field_codec.h"
#include "platform/terrain/terrain_shape.h"

namespace engine {

namespace terrain_detail {

// Fails on a key outside `keys`, then reads each key that is there into its member.
template <class R, class... M>
bool readOptionalMembers(R& out, const nlohmann::json& value, FieldReadContext& context,
                         const RecordMember<R, M>&... members) {
  const std::array<std::string_view, sizeof...(M)> keys{members.name...};
  if (!value.is_object()) {
    return context.expected("an object with any of " + describeKeys(keys), value);
  }
  // Keys are checked before a member is read, so an unknown key leaves the record at the defaults
  // it was given. An empty object passes and keeps them all.
  for (const auto& item : value.items()) {
    if (std::find(keys.begin(), keys.end(), item.key()) == keys.end()) {
      return context.fail("unknown key \"" + item.key() + "\"");
    }
  }
  auto one = [&](const auto& m) {
    const auto found = value.find(std::string(m.name));
    if (found == value.end()) {
      return true;
    }
    using Member = std::remove_cvref_t<decltype(out.*(m.member))>;
    // The read runs inside context.member, which is given the key's name along with it.
    return context.member(
        m.name, [&] { return FieldCodec<Member>::read(out.*(m.member), *found, context); });
  };
  // The fold stops at the first member that fails; those read before it keep their new values. A
  // missing key counts as success, so the walk goes on past it.
  return (one(members) && ...);
}

template <class R, class... M>
void writeMembers(const R& value, nlohmann::json& out, const RecordMember<R, M>&... members) {
  // Starting from an empty object drops whatever `out` held. Every listed member is then written,
  // even one equal to its default.
  out = nlohmann::json::object();
  (FieldCodec<M>::write(value.*(members.member), out[std::string(members.name)]), ...);
}

}  // namespace terrain_detail

// The alias R is part of the macro's contract: the member lists passed in name their record as R,
// which resolves only inside the generated struct. A member left out of a list is neither read nor
// written, and its key is refused as unknown.
#define TERRAIN_RECORD_CODEC(Record, ...)                                              \
  template <>                                                                          \
  struct FieldCodec<terrain::Record> {                                                 \
    using R = terrain::Record;                                                         \
    static bool read(R& out, const nlohmann::json& value, FieldReadContext& context) { \
      out = R{};                                                                       \
      return terrain_detail::readOptionalMembers(out, value, context, __VA_ARGS__);    \
    }                                                                                  \
    static void write(const R& value, nlohmann::json& out) {                           \
      terrain_detail::writeMembers(value, out, __VA_ARGS__);                           \
    }                                                                                  \
  };

TERRAIN_RECORD_CODEC(TerrainHill, ENGINE_RECORD_MEMBER(R, center), ENGINE_RECORD_MEMBER(R, radius),
                     ENGINE_RECORD_MEMBER(R, height))
TERRAIN_RECORD_CODEC(TerrainFlat, ENGINE_RECORD_MEMBER(R, center), ENGINE_RECORD_MEMBER(R, size),
                     ENGINE_RECORD_MEMBER(R, radius), ENGINE_RECORD_MEMBER(R, angle),
                     ENGINE_RECORD_MEMBER(R, height), ENGINE_RECORD_MEMBER(R, blend),
                     ENGINE_RECORD_MEMBER(R, color))
TERRAIN_RECORD_CODEC(TerrainBand, ENGINE_RECORD_MEMBER(R, color),
                     ENGINE_RECORD_MEMBER(R, minHeight), ENGINE_RECORD_MEMBER(R, maxHeight),
                     ENGINE_RECORD_MEMBER(R, minSlope), ENGINE_RECORD_MEMBER(R, maxSlope))

#undef TERRAIN_RECORD_CODEC

}  // namespace engine
