#pragma once

#include <cstdint>

namespace engine::physics {

inline constexpr int kLayerCount = 32;

// A set of the layers 0 to 31 (GameObject::layer()); bit n stands for layer n.
struct LayerMask {
  std::uint32_t bits = 0xFFFFFFFFu;

  constexpr LayerMask() = default;
  explicit constexpr LayerMask(std::uint32_t value) : bits(value) {}

  static constexpr LayerMask everything() { return LayerMask{0xFFFFFFFFu}; }
  static constexpr LayerMask nothing() { return LayerMask{0u}; }
  // The set of one layer; empty for a layer outside 0 to 31.
  static constexpr LayerMask only(int layer) {
    return LayerMask{layer >= 0 && layer < kLayerCount ? 1u << layer : 0u};
  }

  // A layer outside 0 to 31 is in no set.
  constexpr bool contains(int layer) const {
    return layer >= 0 && layer < kLayerCount && ((bits >> layer) & 1u) != 0;
  }
  constexpr LayerMask operator|(LayerMask other) const { return LayerMask{bits | other.bits}; }
  constexpr LayerMask operator&(LayerMask other) const { return LayerMask{bits & other.bits}; }
  constexpr LayerMask operator~() const { return LayerMask{~bits}; }
  constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace engine::physics
