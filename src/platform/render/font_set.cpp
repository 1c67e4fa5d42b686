#include "platform/render/font_set.h"

#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/log.h"

namespace engine::render {
namespace {

// Latin with its supplement, Latin Extended-A, general punctuation (dashes, quotes, the
// ellipsis), the currency signs, arrows, geometric shapes, and the stars, suits, ticks and
// crosses of the symbol blocks that game texts use. Whole symbol blocks would make the larger
// sizes' atlas too big to build quickly.
constexpr ImWchar kRanges[] = {
    0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x205E, 0x20AC, 0x20AC, 0x2122, 0x2122, 0x2190, 0x2193,
    0x25A0, 0x25A1, 0x25B2, 0x25B2, 0x25B6, 0x25B6, 0x25BC, 0x25BC, 0x25C0, 0x25C0, 0x25CB, 0x25CB,
    0x25CF, 0x25CF, 0x2605, 0x2606, 0x2660, 0x2667, 0x2713, 0x2718, 0x2764, 0x2764, 0};

// Fonts asked for the glyphs DejaVu Sans lacks, the first one found on the machine.
constexpr const char* kFallbackFiles[] = {
    "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf",
    "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
};

std::vector<unsigned char> readFile(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

}  // namespace

FontSet::FontSet(const std::filesystem::path& file) : atlas_(std::make_unique<ImFontAtlas>()) {
  fontData_ = readFile(file);
  for (const char* fallback : kFallbackFiles) {
    if (fallbackData_ = readFile(fallback); !fallbackData_.empty()) {
      break;
    }
  }
  if (!fontData_.empty()) {
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
      ImFontConfig config;
      config.FontDataOwnedByAtlas = false;
      config.OversampleH = 2;
      config.OversampleV = 1;
      fonts_[i] = atlas_->AddFontFromMemoryTTF(fontData_.data(), static_cast<int>(fontData_.size()),
                                               kSizes[i], &config, kRanges);
      if (!fallbackData_.empty()) {
        // Merged into the font just added: only glyphs it does not have are taken.
        ImFontConfig merge = config;
        merge.MergeMode = true;
        atlas_->AddFontFromMemoryTTF(fallbackData_.data(), static_cast<int>(fallbackData_.size()),
                                     kSizes[i], &merge, kRanges);
      }
    }
    usesFile_ = atlas_->Build();
  }
  if (!usesFile_) {
    Log::warning("font " + file.string() + " cannot be read: texts use the built-in font");
    atlas_->Clear();
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
      ImFontConfig config;
      config.SizePixels = kSizes[i];
      fonts_[i] = atlas_->AddFontDefault(&config);
    }
    atlas_->Build();
  }
}

bool FontSet::hasGlyph(char32_t codePoint) const {
  return fonts_.front()->FindGlyphNoFallback(static_cast<ImWchar>(codePoint)) != nullptr;
}

const ImFont& FontSet::pick(float pixelSize) const {
  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    if (kSizes[i] >= pixelSize) {
      return *fonts_[i];
    }
  }
  return *fonts_.back();
}

}  // namespace engine::render
