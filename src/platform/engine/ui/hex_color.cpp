/*
 * Converts hex colour text to float channels, two digits at a time, and writes the result only
 * once every digit has proved valid.
 */
#include "platform/engine/ui/hex_color.h"

#include <array>
#include <cstddef>

namespace engine {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

}  // namespace

bool parseHexColor(std::string_view text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
    return false;
  }
  // Alpha starts at 1 because the six-digit form fills only the first three channels.
  std::array<float, 4> channels{0, 0, 0, 1};
  const std::size_t count = (text.size() - 1) / 2;
  for (std::size_t i = 0; i < count; ++i) {
    const int high = hexDigit(text[1 + 2 * i]);
    const int low = hexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) {
      return false;
    }
    // A pair spans 0 to 255, so "80" becomes 128 / 255, about 0.502.
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

}  // namespace engine
