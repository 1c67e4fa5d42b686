#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace engine {

// An RGBA picture, 8 bits per channel, rows from the top, no padding between rows.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> pixels;
};

// The PNG bytes of the picture; empty, with one log line, when its size does not match its pixels.
std::vector<std::uint8_t> encodePng(const RgbaImage& image);

// Encodes the picture and replaces `file` atomically; false, with one log line, on failure.
bool writePng(const std::filesystem::path& file, const RgbaImage& image);

}  // namespace engine
