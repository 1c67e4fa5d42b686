/*
 * Shapes the linear share between two keys into an eased one, and reads the name of that ease from
 * a key's JSON.
 */
#include "platform/engine/animation/keyframes.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/animation/asset_json.h"

namespace engine {

float applyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::Step:
      return t >= 1 ? 1.0f : 0.0f;
    case Ease::SmoothStep:
      return t * t * (3 - 2 * t);
    case Ease::CubicIn:
      return t * t * t;
    case Ease::CubicOut: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::Cubic: {
      // The halves meet at 0.5: the first reaches 4 * 0.125 = 0.5, and the second starts at u = 1
      // with 1 - 1/2 = 0.5.
      if (t < 0.5f) {
        return 4 * t * t * t;
      }
      const float u = 2 - 2 * t;
      return 1 - u * u * u / 2;
    }
  }
  return t;
}

bool readEase(const nlohmann::json& key, Ease& out, std::string_view where, std::string& error) {
  static const std::pair<const char*, Ease> kEases[] = {
      {"linear", Ease::Linear},   {"step", Ease::Step},         {"smoothStep", Ease::SmoothStep},
      {"cubicIn", Ease::CubicIn}, {"cubicOut", Ease::CubicOut}, {"cubic", Ease::Cubic}};
  std::string name;
  if (!asset_json::optionalString(key, "ease", name, where, error)) {
    return false;
  }
  // optionalString() also succeeds for an absent member. Leaving here keeps the caller's ease;
  // otherwise the empty name would fail the search below.
  if (!key.contains("ease")) {
    return true;
  }
  for (const auto& entry : kEases) {
    if (name == entry.first) {
      out = entry.second;
      return true;
    }
  }
  error = asset_json::member(where, "ease") +
          ": must be linear, step, smoothStep, cubicIn, cubicOut or cubic";
  return false;
}

}  // namespace engine
