#include "platform/render/font_set.h"

#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/log.h"

namespace engine::render {
namespace {

// Latin with its supplement, Latin Extended-A, and general punctuation (dashes, quotes, the
// ellipsis) that game texts use.
constexpr ImWchar kRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x205E, 0};

}  // namespace

FontSet::FontSet(const std::filesystem::path& file) : atlas_(std::make_unique<ImFontAtlas>()) {
  std::ifstream stream(file, std::ios::binary);
  fontData_.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  if (!fontData_.empty()) {
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
      ImFontConfig config;
      config.FontDataOwnedByAtlas = false;
      config.OversampleH = 2;
      config.OversampleV = 1;
      fonts_[i] = atlas_->AddFontFromMemoryTTF(fontData_.data(), static_cast<int>(fontData_.size()),
                                               kSizes[i], &config, kRanges);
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

const ImFont& FontSet::pick(float pixelSize) const {
  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    if (kSizes[i] >= pixelSize) {
      return *fonts_[i];
    }
  }
  return *fonts_.back();
}

}  // namespace engine::render
