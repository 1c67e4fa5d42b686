#include "platform/nav/nav_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace engine {
namespace {

std::uint64_t hashOf(const std::vector<std::uint8_t>& bytes) {
  NavHasher hasher;
  hasher.bytes(bytes.data(), bytes.size());
  return hasher.result();
}

// Any one bit changed, in a whole block of lanes, in the words after them or in the bytes left
// over, gives another value; so does a length that differs only by trailing zeros.
TEST(NavHasherTest, EveryBitAndTheLengthCount) {
  std::vector<std::uint8_t> bytes(1003);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  }
  const std::uint64_t base = hashOf(bytes);
  EXPECT_EQ(hashOf(bytes), base);
  std::set<std::uint64_t> seen{base};
  for (const std::size_t at : {0u, 7u, 8u, 24u, 31u, 32u, 500u, 991u, 992u, 999u, 1000u, 1002u}) {
    for (const int bit : {0, 7}) {
      std::vector<std::uint8_t> changed = bytes;
      changed[at] ^= static_cast<std::uint8_t>(1u << bit);
      EXPECT_TRUE(seen.insert(hashOf(changed)).second) << "byte " << at << " bit " << bit;
    }
  }
  std::vector<std::uint8_t> zeros(16, 0);
  for (std::size_t size = 0; size <= zeros.size(); ++size) {
    EXPECT_TRUE(
        seen.insert(hashOf({zeros.begin(), zeros.begin() + static_cast<long>(size)})).second)
        << size << " zero bytes";
  }
}

}  // namespace
}  // namespace engine
