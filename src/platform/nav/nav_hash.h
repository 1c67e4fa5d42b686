#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace engine {

// A 64-bit hash over raw bytes, in the manner of xxHash64: four lanes of 8-byte words, so a
// mission's geometry (a megabyte) hashes in a fraction of a millisecond. Stable across runs and
// machines of the same byte order, which is all a cache key and a file checksum need. The value
// depends on how the bytes were split between calls.
class NavHasher {
 public:
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    length_ += size;
    for (; size >= 32; p += 32, size -= 32) {
      for (int lane = 0; lane < 4; ++lane) {
        lanes_[lane] = round(lanes_[lane], word(p + 8 * lane));
      }
    }
    for (; size >= 8; p += 8, size -= 8) {
      lanes_[0] = round(lanes_[0], word(p));
    }
    if (size > 0) {
      std::uint64_t tail = 0;
      std::memcpy(&tail, p, size);
      lanes_[1] = round(lanes_[1], tail ^ (static_cast<std::uint64_t>(size) << 59));
    }
  }
  template <class T>
  void value(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes(&v, sizeof(T));
  }
  template <class T>
  void span(std::span<const T> values) {
    value(static_cast<std::uint64_t>(values.size()));
    bytes(values.data(), values.size_bytes());
  }
  std::uint64_t result() const {
    std::uint64_t h =
        rotate(lanes_[0], 1) + rotate(lanes_[1], 7) + rotate(lanes_[2], 12) + rotate(lanes_[3], 18);
    h ^= length_ * kPrime1;
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return h;
  }

 private:
  static constexpr std::uint64_t kPrime1 = 0x9e3779b185ebca87ull;
  static constexpr std::uint64_t kPrime2 = 0xc2b2ae3d27d4eb4full;
  static constexpr std::uint64_t kPrime3 = 0x165667b19e3779f9ull;

  static std::uint64_t rotate(std::uint64_t v, int bits) {
    return (v << bits) | (v >> (64 - bits));
  }
  static std::uint64_t word(const unsigned char* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof(w));
    return w;
  }
  static std::uint64_t round(std::uint64_t lane, std::uint64_t w) {
    return rotate(lane + w * kPrime2, 31) * kPrime1;
  }

  std::uint64_t lanes_[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
  std::uint64_t length_ = 0;
};

}  // namespace engine
