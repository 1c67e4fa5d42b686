#pragma once

#include <imgui.h>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine::render {

// DejaVu Sans, with a symbol font for the glyphs it lacks, at a few pixel sizes in one ImGui font
// atlas; text of any size is drawn from the
// nearest size above it (scaled down), or the largest. The atlas needs no GL context.
class FontSet {
 public:
  static constexpr std::array<float, 5> kSizes{16, 24, 36, 54, 80};

  // A font file that cannot be read is logged, and ImGui's own font stands in for it.
  explicit FontSet(const std::filesystem::path& file);
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  ImFontAtlas& atlas() { return *atlas_; }
  const ImFont& pick(float pixelSize) const;
  bool usesFile() const { return usesFile_; }
  // Whether texts can show the character (else ImGui draws "?").
  bool hasGlyph(char32_t codePoint) const;

 private:
  // The atlas reads the font from here while it builds.
  std::vector<unsigned char> fontData_;
  std::vector<unsigned char> fallbackData_;
  std::unique_ptr<ImFontAtlas> atlas_;
  std::array<ImFont*, kSizes.size()> fonts_{};
  bool usesFile_ = false;
};

}  // namespace engine::render
