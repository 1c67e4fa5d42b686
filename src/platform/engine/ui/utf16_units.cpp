#include "platform/engine/ui/utf16_units.h"

namespace engine {
namespace {

struct Letter {
  std::size_t bytes;
  std::size_t units;
};

// The letter starting at `at`: its byte length and UTF-16 size. A lead byte that its
// continuation bytes do not follow is taken as one byte of one unit, so broken text still counts.
Letter letterAt(std::string_view utf8, std::size_t at) {
  const auto lead = static_cast<unsigned char>(utf8[at]);
  std::size_t bytes = 1;
  if (lead >= 0xF0 && lead < 0xF8) {
    bytes = 4;
  } else if (lead >= 0xE0) {
    bytes = lead < 0xF0 ? 3 : 1;
  } else if (lead >= 0xC0) {
    bytes = 2;
  }
  if (at + bytes > utf8.size()) {
    return {1, 1};
  }
  for (std::size_t i = 1; i < bytes; ++i) {
    if ((static_cast<unsigned char>(utf8[at + i]) & 0xC0) != 0x80) {
      return {1, 1};
    }
  }
  return {bytes, bytes == 4 ? std::size_t{2} : std::size_t{1}};
}

}  // namespace

std::size_t utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const Letter letter = letterAt(utf8, at);
    at += letter.bytes;
    units += letter.units;
  }
  return units;
}

std::size_t utf8PrefixBytes(std::string_view utf8, std::size_t units) {
  std::size_t at = 0;
  std::size_t taken = 0;
  while (at < utf8.size()) {
    const Letter letter = letterAt(utf8, at);
    if (taken + letter.units > units) {
      break;
    }
    at += letter.bytes;
    taken += letter.units;
  }
  return at;
}

}  // namespace engine
