/*
 * Checks the PNG writer by decoding its output with stb_image and comparing size and pixels with
 * the source picture. testPicture supplies the input and decode turns the encoded bytes back into
 * RGBA. The other tests compare the file on disk with the encoder's bytes and make sure that a
 * picture with an impossible size yields neither bytes nor a file.
 */
#include "platform/engine/png.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

Decoded decode(const std::vector<std::uint8_t>& bytes) {
  Decoded result;
  int channels = 0;
  // The final 4 asks for RGBA whatever the file holds, which is what makes the size computation
  // below right. On failure the pointer is null and pixels stays empty, so a comparison with real
  // pixels fails.
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &result.width,
                            &result.height, &channels, 4),
      &stbi_image_free);
  if (pixels) {
    result.pixels.assign(pixels.get(), pixels.get() + result.width * result.height * 4);
  }
  return result;
}

// Neighbouring pixels and the four channels differ, so swapped rows, columns or channels show up.
// Pixel (2, 1) is 80, 90, 252, 17. Values above 255 wrap: in row 4, 360 becomes 104.
std::vector<std::uint8_t> testPicture(int width, int height) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels.push_back(static_cast<std::uint8_t>(x * 40));
      pixels.push_back(static_cast<std::uint8_t>(y * 90));
      pixels.push_back(static_cast<std::uint8_t>(255 - x - y));
      pixels.push_back(static_cast<std::uint8_t>((x + y) % 2 == 0 ? 255 : 17));
    }
  }
  return pixels;
}

class PngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
  }

  support::TempDir temp_{"png"};
  const std::filesystem::path& folder_ = temp_.path();
};

TEST_F(PngTest, EncodedPictureDecodesToTheSamePixels) {
  for (const auto& [width, height] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{7, 5}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const std::vector<std::uint8_t> pixels = testPicture(width, height);
    const std::vector<std::uint8_t> png = encodePng({width, height, pixels});
    // Guards the eight-byte signature comparison below against reading past the end.
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
    const Decoded decoded = decode(png);
    EXPECT_EQ(decoded.width, width);
    EXPECT_EQ(decoded.height, height);
    EXPECT_EQ(decoded.pixels, pixels);
  }
}

TEST_F(PngTest, WritePngReplacesTheFileWithTheEncodedBytes) {
  const fs::path file = folder_ / "shared img.png";
  // Gives the file earlier contents, so the comparison below also proves that nothing of them
  // remains.
  std::ofstream(file) << "an older picture";
  const std::vector<std::uint8_t> pixels = testPicture(4, 3);
  const RgbaImage image{4, 3, pixels};
  ASSERT_TRUE(writePng(file, image));
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(written, encodePng(image));
  EXPECT_TRUE(Log::lines().empty());
}

TEST_F(PngTest, PictureWhoseSizeDoesNotMatchItsPixelsIsRefused) {
  const std::vector<std::uint8_t> pixels(16, 0);
  // Each row breaks one rule. -2 by -2 multiplies to a plausible 16 bytes, 2 by 2 with 12 bytes
  // has only three per pixel, and 1 by 3 with 16 has four too many.
  const struct {
    int width;
    int height;
    std::size_t bytes;
  } cases[] = {{0, 4, 0}, {2, 0, 0}, {-2, -2, 16}, {2, 2, 15}, {2, 2, 12}, {1, 3, 16}};
  for (const auto& picture : cases) {
    SCOPED_TRACE(std::to_string(picture.width) + "x" + std::to_string(picture.height));
    // Every refusal logs a line, so the count has to start from zero for each row.
    Log::clear();
    const RgbaImage image{picture.width, picture.height, std::span(pixels.data(), picture.bytes)};
    EXPECT_TRUE(encodePng(image).empty());
    EXPECT_EQ(Log::lines().size(), 1u);
    EXPECT_FALSE(writePng(folder_ / "bad.png", image));
    EXPECT_FALSE(fs::exists(folder_ / "bad.png"));
  }
}

}  // namespace
}  // namespace engine
