/*
 * Turns tagged text into coloured pieces with screen positions. The tags are parsed out first,
 * then the plain text is cut into lines, and last each line is aligned and split where the colour
 * changes. Lines and pieces hold byte offsets into the same plain string, so they are only
 * meaningful until the next layout replaces it.
 */
#include "platform/render/text_layout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine::render {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// Bytes of the UTF-8 character starting with `lead`.
std::size_t charLength(unsigned char lead) {
  return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// Anchors are numbered in rows of three: value 5 is column 2 (right) of row 1 (middle).
int column(TextAnchor anchor) {
  return static_cast<int>(anchor) % 3;
}

int row(TextAnchor anchor) {
  return static_cast<int>(anchor) / 3;
}

}  // namespace

void TextLayout::breakLines(const ImFont& font, float size, float wrapWidth) {
  lines_.clear();
  const std::string& text = rich_.plain;
  const char* base = text.data();
  const float scale = size / font.FontSize;
  std::size_t paragraph = 0;
  // The comparison includes the end of the text, so an empty text gives one empty line, and so
  // does the stretch after a final '\n'.
  while (paragraph <= text.size()) {
    std::size_t paragraphEnd = text.find('\n', paragraph);
    if (paragraphEnd == std::string::npos) {
      paragraphEnd = text.size();
    }
    std::size_t s = paragraph;
    do {
      std::size_t lineEnd = paragraphEnd;
      if (wrapWidth > 0) {
        const char* eol =
            font.CalcWordWrapPositionA(scale, base + s, base + paragraphEnd, wrapWidth);
        lineEnd = static_cast<std::size_t>(eol - base);
        if (lineEnd == s && s < paragraphEnd) {
          // Not even one character fits: it gets a line of its own.
          lineEnd = std::min(paragraphEnd, s + charLength(static_cast<unsigned char>(text[s])));
        }
      }
      // Blanks at the end of a line are left out of its width, which would otherwise shift centred
      // and right-aligned lines.
      std::size_t trimmed = lineEnd;
      while (trimmed > s && isBlank(text[trimmed - 1])) {
        --trimmed;
      }
      const float width = font.CalcTextSizeA(size, FLT_MAX, 0, base + s, base + trimmed).x;
      lines_.push_back({s, trimmed, width});
      s = lineEnd;
      // Blanks at a wrap point belong to neither line; those that open a paragraph are kept.
      while (s < paragraphEnd && isBlank(text[s])) {
        ++s;
      }
    } while (s < paragraphEnd);
    paragraph = paragraphEnd + 1;
  }
}

void TextLayout::layout(const ImFont& font, float size, std::string_view source, Color base,
                        ImVec2 min, ImVec2 max, TextAnchor anchor, bool wrap) {
  parseRichText(source, base, rich_);
  pieces_.clear();
  const float boxWidth = max.x - min.x;
  // A width of 0 tells breakLines not to wrap, so a box without width is passed as 1 pixel to keep
  // wrapping on.
  breakLines(font, size, wrap ? std::max(boxWidth, 1.0f) : 0.0f);

  const float height = size * static_cast<float>(lines_.size());
  const float boxHeight = max.y - min.y;
  const int r = row(anchor);
  // With three lines of size 20 in a box 100 high, the middle row starts (100 - 60) / 2 = 20 below
  // the top.
  float y = r == 0 ? min.y : r == 1 ? min.y + (boxHeight - height) * 0.5f : max.y - height;
  const char* text = rich_.plain.data();
  std::size_t run = 0;
  for (const Line& line : lines_) {
    const int c = column(anchor);
    float x = c == 0 ? min.x : c == 1 ? min.x + (boxWidth - line.width) * 0.5f : max.x - line.width;
    // Only runs that end before this line are passed for good; one that spans a line break is
    // visited again for the next line.
    while (run < rich_.runs.size() && rich_.runs[run].end <= line.begin) {
      ++run;
    }
    for (std::size_t k = run; k < rich_.runs.size() && rich_.runs[k].begin < line.end; ++k) {
      const TextRun& piece = rich_.runs[k];
      const std::size_t begin = std::max(piece.begin, line.begin);
      const std::size_t end = std::min(piece.end, line.end);
      if (begin >= end) {
        continue;
      }
      // Only the stored position is rounded to whole pixels; x keeps its fraction, so rounding
      // does not add up along the line.
      pieces_.push_back({ImVec2(std::round(x), std::round(y)), begin, end, piece.color});
      x += font.CalcTextSizeA(size, FLT_MAX, 0, text + begin, text + end).x;
    }
    y += size;
  }
}

float TextLayout::width() const {
  float widest = 0;
  for (const Line& line : lines_) {
    widest = std::max(widest, line.width);
  }
  return widest;
}

}  // namespace engine::render
