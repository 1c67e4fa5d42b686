#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math/quaternion.h"
#include "platform/engine/math/vector.h"

namespace engine {

// How a key moves on to the next one. The ease of a key shapes the stretch from it to the next
// key; the last key's ease is not used.
enum class Ease : std::uint8_t { Linear, Step, SmoothStep, CubicIn, CubicOut, Cubic };

// The eased share of a stretch for a linear share `t` in [0, 1]; every ease maps 0 to 0 and
// 1 to 1 (Step holds 0 until the end of the stretch).
float applyEase(Ease ease, float t);

// A value at a time. Rotations are sampled by slerp, so a turn takes the short way round
// whatever Euler angles the keys were written with.
template <class V>
struct Keyframe {
  double time = 0;
  V value{};
  Ease ease = Ease::Linear;
};

namespace keyframe_detail {
inline float mix(float a, float b, float t) {
  return a + (b - a) * t;
}
inline Vector3 mix(Vector3 a, Vector3 b, float t) {
  return Vector3::LerpUnclamped(a, b, t);
}
inline Color mix(Color a, Color b, float t) {
  return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}
inline Quaternion mix(Quaternion a, Quaternion b, float t) {
  return Quaternion::Slerp(a, b, t);
}
}  // namespace keyframe_detail

// The value of time-ordered, non-empty `keys` at `time`: the first key's value before it, the
// last key's after it.
template <class V>
V sampleKeyframes(const std::vector<Keyframe<V>>& keys, double time) {
  if (time <= keys.front().time) {
    return keys.front().value;
  }
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (time < keys[i].time) {
      const Keyframe<V>& a = keys[i - 1];
      const Keyframe<V>& b = keys[i];
      const auto share = static_cast<float>((time - a.time) / (b.time - a.time));
      return keyframe_detail::mix(a.value, b.value, applyEase(a.ease, share));
    }
  }
  return keys.back().value;
}

// The index of the last of time-ordered `entries` (keys, clips: anything with a `time`) at or
// before `time`; -1 before the first.
template <class Timed>
int lastAtOrBefore(const std::vector<Timed>& entries, double time) {
  int found = -1;
  for (std::size_t i = 0; i < entries.size() && entries[i].time <= time; ++i) {
    found = static_cast<int>(i);
  }
  return found;
}

// Reads a key's optional "ease" member: "linear" (the default), "step", "smoothStep",
// "cubicIn", "cubicOut" or "cubic" (in and out). False with `error` set for anything else.
bool readEase(const nlohmann::json& key, Ease& out, std::string_view where, std::string& error);

}  // namespace engine
