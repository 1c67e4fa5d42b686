/*
 * Encodes an RGBA picture to PNG in memory and can pass the bytes on to the atomic file writer.
 * The stb encoder is built without its stdio functions, so output arrives through a callback. An
 * empty vector signals failure between the steps.
 */
#include "platform/engine/png.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include <limits>
#include <string>

#include "platform/engine/atomic_file.h"
#include "platform/engine/log.h"

namespace engine {
namespace {

constexpr int kChannels = 4;

// `context` is the vector encodePng passes in; appending keeps successive pieces in order.
void append(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* begin = static_cast<const std::uint8_t*>(data);
  bytes->insert(bytes->end(), begin, begin + size);
}

bool validSize(const RgbaImage& image) {
  if (image.width <= 0 || image.height <= 0) {
    return false;
  }
  // The row stride is passed to the encoder as an int.
  if (image.width > std::numeric_limits<int>::max() / kChannels) {
    return false;
  }
  // Widened before multiplying: 40000 x 40000 x 4 is 6.4 billion, too big for a 32-bit int. With
  // width capped above, the product stays below 2^62.
  const auto expected = static_cast<std::uint64_t>(image.width) *
                        static_cast<std::uint64_t>(image.height) * kChannels;
  return image.pixels.size() == expected;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const RgbaImage& image) {
  std::vector<std::uint8_t> bytes;
  if (!validSize(image)) {
    Log::error("cannot encode PNG: a " + std::to_string(image.width) + "x" +
               std::to_string(image.height) + " picture with " +
               std::to_string(image.pixels.size()) +
               " bytes of pixels (the size must be positive, with 4 bytes per pixel)");
    return bytes;
  }
  const int written = stbi_write_png_to_func(append, &bytes, image.width, image.height, kChannels,
                                             image.pixels.data(), image.width * kChannels);
  if (written == 0) {
    Log::error("cannot encode PNG: the encoder failed");
    // Drops any partial output, since callers read non-empty as success.
    bytes.clear();
  }
  return bytes;
}

bool writePng(const std::filesystem::path& file, const RgbaImage& image) {
  const std::vector<std::uint8_t> bytes = encodePng(image);
  // On an encoding failure, already logged, the existing file is not touched.
  return !bytes.empty() && writeFileAtomically(file, bytes);
}

}  // namespace engine
