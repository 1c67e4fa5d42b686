#include "platform/nav/nav_settings.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/paths.h"

namespace engine {
namespace {

using nlohmann::json;

std::string numberText(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Reads the fields of one JSON object, checking each JSON type before converting (nlohmann-json
// would turn 1.9 into 1 without a word), and reports the keys that nothing asked for.
class FieldReader {
 public:
  FieldReader(const json& object, std::string file, std::string prefix)
      : object_(object), file_(std::move(file)), prefix_(std::move(prefix)) {}

  // A number in [minimum, maximum]; `above` makes the minimum itself invalid.
  void number(const char* name, float& target, double minimum, double maximum, bool above = false) {
    const json* value = find(name);
    if (value == nullptr) {
      return;
    }
    const bool valid = value->is_number() && std::isfinite(value->get<double>()) &&
                       (above ? value->get<double>() > minimum : value->get<double>() >= minimum) &&
                       value->get<double>() <= maximum;
    if (!valid) {
      reject(name,
             "a number " + std::string(above ? "above " : "from ") + numberText(minimum) +
                 (above ? " up to " : " to ") + numberText(maximum),
             numberText(target));
      return;
    }
    target = static_cast<float>(value->get<double>());
  }

  void integer(const char* name, int& target, int minimum, int maximum) {
    const json* value = find(name);
    if (value == nullptr) {
      return;
    }
    bool valid = false;
    if (value->is_number_unsigned()) {
      valid = value->get<std::uint64_t>() <= static_cast<std::uint64_t>(maximum) &&
              static_cast<std::int64_t>(value->get<std::uint64_t>()) >= minimum;
    } else if (value->is_number_integer()) {
      valid = value->get<std::int64_t>() >= minimum && value->get<std::int64_t>() <= maximum;
    }
    if (!valid) {
      reject(name, "an integer from " + std::to_string(minimum) + " to " + std::to_string(maximum),
             std::to_string(target));
      return;
    }
    target = static_cast<int>(value->get<std::int64_t>());
  }

  void partition(const char* name, NavPartition& target) {
    const json* value = find(name);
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
    std::string kept;
    for (const auto& [text, partition] : kNames) {
      if (partition == target) {
        kept = text;
      }
    }
    reject(name, "\"watershed\", \"monotone\" or \"layers\"", "\"" + kept + "\"");
  }

  // A list of layer numbers, 0 to 31.
  void layers(const char* name, std::uint32_t& target) {
    const json* value = find(name);
    if (value == nullptr) {
      return;
    }
    std::uint32_t mask = 0;
    bool valid = value->is_array();
    for (std::size_t i = 0; valid && i < value->size(); ++i) {
      const json& layer = (*value)[i];
      valid = layer.is_number_integer() && layer.get<std::int64_t>() >= 0 &&
              layer.get<std::int64_t>() <= 31;
      if (valid) {
        mask |= 1u << layer.get<std::int64_t>();
      }
    }
    if (!valid) {
      reject(name, "an array of layer numbers from 0 to 31", "the default layers");
      return;
    }
    target = mask;
  }

  const json* section(const char* name) {
    const json* value = find(name);
    if (value != nullptr && !value->is_object()) {
      reject(name, "an object", "its defaults");
      return nullptr;
    }
    return value;
  }

  void reportUnknown() const {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      if (!asked_.contains(it.key())) {
        Log::warning(file_ + ": unknown field \"" + prefix_ + it.key() + "\" ignored");
      }
    }
  }

  const std::string& file() const { return file_; }

 private:
  const json* find(const char* name) {
    asked_.insert(name);
    const auto found = object_.find(name);
    return found == object_.end() ? nullptr : &*found;
  }

  void reject(const char* name, const std::string& expected, const std::string& kept) const {
    Log::warning(file_ + ": \"" + prefix_ + name + "\" must be " + expected + "; keeping " + kept);
  }

  const json& object_;
  std::string file_;
  std::string prefix_;
  std::set<std::string> asked_;
};

void readBuild(const json& object, const std::string& file, NavBuildSettings& target) {
  constexpr double kLarge = 1e4;
  FieldReader reader(object, file, "build.");
  reader.number("cellSize", target.cellSize, 0.01, 10.0);
  reader.number("cellHeight", target.cellHeight, 0.01, 10.0);
  reader.number("agentRadius", target.agentRadius, 0.0, 100.0);
  reader.number("agentHeight", target.agentHeight, 0.0, 100.0, true);
  reader.number("agentMaxClimb", target.agentMaxClimb, 0.0, 100.0);
  reader.number("agentMaxSlope", target.agentMaxSlope, 0.0, 90.0);
  reader.number("regionMinArea", target.regionMinArea, 0.0, kLarge);
  reader.number("regionMergeArea", target.regionMergeArea, 0.0, kLarge);
  reader.number("edgeMaxLength", target.edgeMaxLength, 0.0, kLarge);
  reader.number("edgeMaxError", target.edgeMaxError, 0.1, 100.0);
  reader.number("detailSampleDistance", target.detailSampleDistance, 0.0, kLarge);
  reader.number("detailSampleMaxError", target.detailSampleMaxError, 0.0, 100.0);
  reader.partition("partition", target.partition);
  reader.layers("walkableLayers", target.walkableLayers);
  reader.reportUnknown();
}

void readCrowd(const json& object, const std::string& file, NavCrowdSettings& target) {
  FieldReader reader(object, file, "crowd.");
  reader.integer("maxAgents", target.maxAgents, 1, 65536);
  reader.number("maxAgentRadius", target.maxAgentRadius, 0.0, 100.0, true);
  reader.integer("pathIterationsPerFrame", target.pathIterationsPerFrame, 1, 1 << 24);
  reader.integer("pathSearchNodes", target.pathSearchNodes, 64, 65535);
  reader.number("placementDistance", target.placementDistance, 0.0, 1000.0, true);
  reader.integer("avoidanceQuality", target.avoidanceQuality, 0, 3);
  reader.reportUnknown();
}

}  // namespace

NavSettings NavSettings::load(const std::filesystem::path& file) {
  NavSettings settings;
  const TextReadResult read = readTextFile(file);
  if (!read.ok()) {
    Log::warning(read.error + "; using the default navigation settings");
    return settings;
  }
  json root;
  try {
    root = json::parse(read.contents);
  } catch (const json::parse_error& error) {
    Log::warning(file.string() + ": " + error.what() + "; using the default navigation settings");
    return settings;
  }
  if (!root.is_object()) {
    Log::warning(file.string() + ": expected a JSON object; using the default navigation settings");
    return settings;
  }
  FieldReader reader(root, file.string(), "");
  if (const json* build = reader.section("build")) {
    readBuild(*build, file.string(), settings.build);
  }
  if (const json* crowd = reader.section("crowd")) {
    readCrowd(*crowd, file.string(), settings.crowd);
  }
  reader.reportUnknown();
  return settings;
}

}  // namespace engine
