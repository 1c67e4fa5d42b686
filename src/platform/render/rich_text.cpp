/*
 * Splits marked-up text into visible characters and colour runs in one pass over the source. A
 * colour tag closes the run before it and pushes or pops a fixed-size stack, a style tag is
 * skipped, and a '<' that fits neither is copied like an ordinary character.
 */
#include "platform/render/rich_text.h"

#include <array>

#include "platform/engine/ui/hex_color.h"

namespace engine::render {
namespace {

constexpr std::size_t kMaxNesting = 16;

// Holds the colours to go back to, not the current one, so at depth 0 the base colour is in force.
struct ColorStack {
  std::array<Color, kMaxNesting> colors;
  std::size_t depth = 0;
};

bool isStyleTag(std::string_view tag) {
  return tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" ||
         (tag.starts_with("size=") && tag.size() > 5);
}

std::string_view unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Adds nothing for an empty stretch, so back-to-back tags leave no empty runs. Offsets count bytes
// of plain, not of source.
void closeRun(RichText& out, Color color, std::size_t& runStart) {
  if (out.plain.size() > runStart) {
    out.runs.push_back({runStart, out.plain.size(), color});
  }
  runStart = out.plain.size();
}

}  // namespace

void parseRichText(std::string_view source, Color base, RichText& out) {
  out.plain.clear();
  out.runs.clear();
  ColorStack stack;
  Color current = base;
  std::size_t runStart = 0;
  std::size_t i = 0;
  while (i < source.size()) {
    if (source[i] == '<') {
      const std::size_t close = source.find('>', i + 1);
      if (close != std::string_view::npos) {
        const std::string_view tag = source.substr(i + 1, close - i - 1);
        Color parsed;
        // A value that does not parse, or a full stack, falls through to the copy below, which
        // shows the tag as text.
        if (tag.starts_with("color=") && stack.depth < kMaxNesting &&
            parseHexColor(unquoted(tag.substr(6)), parsed)) {
          closeRun(out, current, runStart);
          stack.colors[stack.depth++] = current;
          current = parsed;
          i = close + 1;
          continue;
        }
        if (tag == "/color" && stack.depth > 0) {
          closeRun(out, current, runStart);
          current = stack.colors[--stack.depth];
          i = close + 1;
          continue;
        }
        if (isStyleTag(tag)) {
          i = close + 1;
          continue;
        }
      }
    }
    out.plain.push_back(source[i]);
    ++i;
  }
  closeRun(out, current, runStart);
}

}  // namespace engine::render
