#pragma once

#include <string_view>

#include "platform/engine/math/vector.h"

namespace engine {

// Reads "#RRGGBB" or "#RRGGBBAA" (hex digits in either case); false, leaving `out` alone, for
// anything else.
bool parseHexColor(std::string_view text, Color& out);

}  // namespace engine
