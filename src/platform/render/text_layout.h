#pragma once

#include <imgui.h>

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/math/vector.h"
#include "platform/engine/ui/text_anchor.h"
#include "platform/render/rich_text.h"

namespace engine::render {

// A stretch of one line in one colour, placed on the screen (ImGui coordinates: y down).
struct PlacedText {
  ImVec2 position;
  std::size_t begin = 0;
  std::size_t end = 0;
  Color color;
};

// Lays out a text in a box: colour tags taken out, lines broken at '\n' and, when wrapping, at the
// last word that fits the box's width; lines aligned in the box by the anchor, one font size
// apart. Text that does not fit runs past the box. The buffers are kept from one text to the next.
class TextLayout {
 public:
  // `min` and `max` are the box's corners, y down; `size` is the font size in pixels.
  void layout(const ImFont& font, float size, std::string_view source, Color base, ImVec2 min,
              ImVec2 max, TextAnchor anchor, bool wrap);

  const std::string& plain() const { return rich_.plain; }
  std::span<const PlacedText> pieces() const { return pieces_; }
  std::size_t lineCount() const { return lines_.size(); }
  // Widest line, in pixels.
  float width() const;

 private:
  struct Line {
    std::size_t begin;
    std::size_t end;
    float width;
  };

  void breakLines(const ImFont& font, float size, float wrapWidth);

  RichText rich_;
  std::vector<Line> lines_;
  std::vector<PlacedText> pieces_;
};

}  // namespace engine::render
