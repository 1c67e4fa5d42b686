/*
 * Turns WAV bytes into float clips and keeps them in a cache by name. Both load() overloads go
 * through clipEntry(), which on the first request for a name reads the file, decodes it and stores
 * either the clip or the reason it failed. add() writes to the same cache, so clips made in code
 * are found the same way. Both makers, create() and decodeWav(), check the channel count and rate
 * before they call the private constructor, which divides by them.
 */
#include "platform/engine/audio/audio_clip.h"

#include "platform/engine/animation/asset_json.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"

namespace engine {
namespace {

// Kept by the running engine, so each run reads its own data folder afresh.
AssetCache<AudioClip>& cache() {
  return engineService<AssetCache<AudioClip>>();
}

// Lowest byte first: 0x44 0xAC 0x00 0x00 gives 44100. The caller must have checked that four bytes
// remain.
std::uint32_t readU32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t readU16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

bool tagIs(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
  for (std::size_t i = 0; i < 4; ++i) {
    if (b[at + i] != static_cast<std::uint8_t>(tag[i])) {
      return false;
    }
  }
  return true;
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

// The length is taken from the member samples_, as the parameter has been moved from by then; this
// relies on samples_ being declared before length_. For 88200 samples in 2 channels at 44100 Hz it
// is 44100 frames, or 1 second.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)),
      length_(static_cast<double>(samples_.size() / static_cast<std::size_t>(channels)) /
              sampleRate) {}

std::shared_ptr<const AudioClip> AudioClip::create(std::string name, int sampleRate, int channels,
                                                   std::vector<float> samples) {
  // The channel test comes first so that the remainder never divides by zero. Five samples in 2
  // channels are refused; no samples at all make a clip of length 0.
  if (sampleRate <= 0 || channels <= 0 ||
      samples.size() % static_cast<std::size_t>(channels) != 0) {
    Log::error("audio clip '" + name + "': " + std::to_string(samples.size()) + " samples at " +
               std::to_string(sampleRate) + " Hz in " + std::to_string(channels) +
               " channels do not make whole frames");
    return nullptr;
  }
  return std::shared_ptr<const AudioClip>(
      new AudioClip(std::move(name), sampleRate, channels, std::move(samples)));
}

std::shared_ptr<const AudioClip> AudioClip::decodeWav(std::span<const std::uint8_t> b,
                                                      std::string name, std::string& error) {
  if (b.size() < 12 || !tagIs(b, 0, "RIFF") || !tagIs(b, 8, "WAVE")) {
    error = "not a RIFF WAVE file";
    return nullptr;
  }
  int channels = 0;
  int sampleRate = 0;
  bool haveFormat = false;
  std::size_t at = 12;
  // A chunk header takes 8 bytes; fewer than that at the end are ignored.
  while (at + 8 <= b.size()) {
    const std::uint32_t size = readU32(b, at + 4);
    const std::size_t body = at + 8;
    // The loop condition guarantees that `body` is within the data, so this subtraction can't wrap
    // around.
    if (size > b.size() - body) {
      error = "a chunk runs past the end of the file";
      return nullptr;
    }
    if (tagIs(b, at, "fmt ")) {
      if (size < 16) {
        error = "the format chunk is too short";
        return nullptr;
      }
      std::uint16_t format = readU16(b, body);
      // The extensible header holds the actual format code 24 bytes into the chunk, so 26 bytes
      // are needed to read it. A shorter chunk keeps the extensible code and is refused below.
      if (format == kFormatExtensible && size >= 26) {
        format = readU16(b, body + 24);
      }
      channels = readU16(b, body + 2);
      sampleRate = static_cast<int>(readU32(b, body + 4));
      const std::uint16_t bits = readU16(b, body + 14);
      if (format != kFormatPcm || bits != 16) {
        error = "only 16-bit PCM is supported (format " + std::to_string(format) + ", " +
                std::to_string(bits) + " bits)";
        return nullptr;
      }
      if (channels == 0 || sampleRate == 0) {
        error = "no channels or a sample rate of 0";
        return nullptr;
      }
      haveFormat = true;
    } else if (tagIs(b, at, "data")) {
      // The frame size depends on the channel count, so the format has to be known by now.
      if (!haveFormat) {
        error = "the data chunk comes before the format chunk";
        return nullptr;
      }
      const std::size_t frameBytes = 2 * static_cast<std::size_t>(channels);
      // Rounds down to whole frames: 10 bytes of 16-bit stereo give 2 frames, and the last 2 bytes
      // are dropped.
      const std::size_t frames = size / frameBytes;
      std::vector<float> samples(frames * static_cast<std::size_t>(channels));
      for (std::size_t i = 0; i < samples.size(); ++i) {
        // Going through int16_t restores the sign: 0x8000 becomes -32768 and then -1.0, while
        // 0x7FFF ends just below 1.
        const auto value = static_cast<std::int16_t>(readU16(b, body + 2 * i));
        samples[i] = static_cast<float>(value) / 32768.0f;
      }
      return std::shared_ptr<const AudioClip>(
          new AudioClip(std::move(name), sampleRate, channels, std::move(samples)));
    }
    // Chunks are padded to an even size.
    at = body + size + (size & 1u);
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return nullptr;
}

std::shared_ptr<const AudioClip> AudioClip::readWav(const std::filesystem::path& file,
                                                    std::string name, std::string& error) {
  TextReadResult read = readTextFile(file);
  if (!read.ok()) {
    error = read.error;
    return nullptr;
  }
  // The bytes are viewed in place; `read` outlives the call, and the decoder copies the samples
  // out.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(read.contents.data());
  return decodeWav(std::span<const std::uint8_t>(bytes, read.contents.size()), std::move(name),
                   error);
}

namespace {

// The cache key is the name alone. `dataDir` matters only for the first request; afterwards the
// stored entry is returned whatever folder is passed.
AssetCache<AudioClip>::Entry& clipEntry(std::string_view name,
                                        const std::filesystem::path& dataDir) {
  return cache().get(name, [&] {
    AssetCache<AudioClip>::Entry entry;
    std::filesystem::path file = std::filesystem::path("sounds") / (std::string(name) + ".wav");
    if (dataDir.empty()) {
      entry.error = "no data folder is set";
    } else {
      file = dataDir / file;
      entry.asset = AudioClip::readWav(file, std::string(name), entry.error);
    }
    if (entry.asset == nullptr) {
      entry.error = "sound '" + std::string(name) + "' (" + file.string() + "): " + entry.error;
    }
    return entry;
  });
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::load(std::string_view name) {
  return AssetCache<AudioClip>::logged(clipEntry(name, asset_json::currentDataDir()));
}

std::shared_ptr<const AudioClip> AudioClip::load(std::string_view name,
                                                 const std::filesystem::path& dataDir,
                                                 std::string& error) {
  const auto& entry = clipEntry(name, dataDir);
  // Empty on success. Nothing is marked as reported here, so a later load() by name alone can
  // still log the failure.
  error = entry.error;
  return entry.asset;
}

void AudioClip::add(std::shared_ptr<const AudioClip> clip) {
  if (clip != nullptr) {
    // Copied before the clip is moved into the same call, whose arguments have no fixed order.
    const std::string name = clip->name();
    // Replaces any entry of that name, a remembered failure included. Holders of the earlier clip
    // keep it.
    cache().put(name, std::move(clip));
  }
}

}  // namespace engine
