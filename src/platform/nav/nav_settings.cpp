/*
 * Reads the navigation settings from a JSON file over a default NavSettings. load() hands the
 * "build" and "crowd" sections to one reader function each, and these pass every field with its
 * allowed range to SettingsReader. A missing file or section leaves the defaults in place.
 */
#include "platform/nav/nav_settings.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/settings_file.h"

namespace engine {
namespace {

using nlohmann::json;

// `target` must hold the default on entry: it is written only on an exact, case-sensitive match,
// and the message for a rejected value names what it still holds.
void readPartition(SettingsReader& reader, const char* name, NavPartition& target) {
  const json* value = reader.raw(name);
  if (value == nullptr) {
    return;
  }
  static constexpr std::pair<const char*, NavPartition> kNames[] = {
      {"watershed", NavPartition::Watershed},
      {"monotone", NavPartition::Monotone},
      {"layers", NavPartition::Layers}};
  if (value->is_string()) {
    for (const auto& [text, partition] : kNames) {
      if (value->get_ref<const std::string&>() == text) {
        target = partition;
        return;
      }
    }
  }
  // Looks up the text of the value being kept, for the message alone.
  std::string kept;
  for (const auto& [text, partition] : kNames) {
    if (partition == target) {
      kept = text;
    }
  }
  reader.reject(name, "\"watershed\", \"monotone\" or \"layers\"", "\"" + kept + "\"");
}

// A list of layer numbers, 0 to 31.
void readLayers(SettingsReader& reader, const char* name, std::uint32_t& target) {
  const json* value = reader.raw(name);
  if (value == nullptr) {
    return;
  }
  // Collected apart from `target`, so that one bad entry rejects the whole list instead of leaving
  // half a mask. The list [0, 3] gives 1 | 8 = 9; an empty array is valid and gives 0, which is no
  // layer at all.
  std::uint32_t mask = 0;
  bool valid = value->is_array();
  for (std::size_t i = 0; valid && i < value->size(); ++i) {
    const json& layer = (*value)[i];
    // The range test also protects the shift below, which is undefined for a negative count or one
    // of 32 and more.
    valid = layer.is_number_integer() && layer.get<std::int64_t>() >= 0 &&
            layer.get<std::int64_t>() <= 31;
    if (valid) {
      mask |= 1u << layer.get<std::int64_t>();
    }
  }
  if (!valid) {
    reader.reject(name, "an array of layer numbers from 0 to 31", "the default layers");
    return;
  }
  target = mask;
}

void readBuild(SettingsReader& reader, NavBuildSettings& target) {
  constexpr double kLarge = 1e4;
  reader.number("cellSize", target.cellSize, 0.01, 10.0);
  reader.number("cellHeight", target.cellHeight, 0.01, 10.0);
  reader.number("agentRadius", target.agentRadius, 0.0, 100.0);
  reader.numberAbove("agentHeight", target.agentHeight, 0.0, 100.0);
  reader.number("agentMaxClimb", target.agentMaxClimb, 0.0, 100.0);
  reader.number("agentMaxSlope", target.agentMaxSlope, 0.0, 90.0);
  reader.number("regionMinArea", target.regionMinArea, 0.0, kLarge);
  reader.number("regionMergeArea", target.regionMergeArea, 0.0, kLarge);
  reader.number("edgeMaxLength", target.edgeMaxLength, 0.0, kLarge);
  reader.number("edgeMaxError", target.edgeMaxError, 0.1, 100.0);
  reader.number("detailSampleDistance", target.detailSampleDistance, 0.0, kLarge);
  reader.number("detailSampleMaxError", target.detailSampleMaxError, 0.0, 100.0);
  readPartition(reader, "partition", target.partition);
  reader.number("tileSize", target.tileSize, 4.0, kLarge);
  readLayers(reader, "walkableLayers", target.walkableLayers);
  // Has to come after the last read, when the fields the code knows have been asked for. A new
  // setting must be read above this line.
  reader.reportUnknown();
}

void readCrowd(SettingsReader& reader, NavCrowdSettings& target) {
  reader.integer("maxAgents", target.maxAgents, 1, 65536);
  reader.numberAbove("maxAgentRadius", target.maxAgentRadius, 0.0, 100.0);
  reader.integer("pathIterationsPerFrame", target.pathIterationsPerFrame, 1, 1 << 24);
  // Detour numbers search nodes with 16 bits by default and its query refuses a larger pool, hence
  // the upper limit.
  reader.integer("pathSearchNodes", target.pathSearchNodes, 64, 65535);
  reader.numberAbove("placementDistance", target.placementDistance, 0.0, 1000.0);
  // Picks one of the four sampling sets that NavSystem::resetCrowd fills, so the range has to
  // match their number.
  reader.integer("avoidanceQuality", target.avoidanceQuality, 0, 3);
  reader.reportUnknown();
}

}  // namespace

// cacheDir is not read from the file; it stays empty unless the caller sets it afterwards.
NavSettings NavSettings::load(const std::filesystem::path& file) {
  NavSettings settings;
  const std::optional<json> root = readSettingsFile(file, "navigation");
  if (!root) {
    return settings;
  }
  SettingsReader reader(*root, file.string());
  if (std::optional<SettingsReader> build = reader.section("build")) {
    readBuild(*build, settings.build);
  }
  if (std::optional<SettingsReader> crowd = reader.section("crowd")) {
    readCrowd(*crowd, settings.crowd);
  }
  reader.reportUnknown();
  return settings;
}

}  // namespace engine
