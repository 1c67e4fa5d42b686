#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math/vector.h"

namespace engine::render {

// A stretch of the visible text in one colour.
struct TextRun {
  std::size_t begin = 0;
  std::size_t end = 0;
  Color color;
};

// Text with its markup taken out: the characters to lay out and the colour of each stretch.
struct RichText {
  std::string plain;
  std::vector<TextRun> runs;
};

// Reads `<color=#RRGGBB>` or `<color=#RRGGBBAA>` ... `</color>` (nested, quotes around the value
// allowed) and drops `<b>`, `<i>` and `<size=N>` with their closing tags, which the font does not
// draw. Text outside any colour tag has `base`; a colour left open runs to the end. Anything else
// that looks like a tag is shown as it is. Reuses the buffers of `out`.
void parseRichText(std::string_view source, Color base, RichText& out);

}  // namespace engine::render
