#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A sound: float PCM samples, channels interleaved, in [-1, 1]. Clips are shared and never
// change once made.
class AudioClip {
 public:
  // Null, after one log line, when the values cannot make a clip (no channels, a rate of 0, or
  // a sample count that is not a whole number of frames).
  static std::shared_ptr<const AudioClip> create(std::string name, int sampleRate, int channels,
                                                 std::vector<float> samples);
  // A 16-bit PCM WAV file; null with `error` set when the file is not one.
  static std::shared_ptr<const AudioClip> readWav(const std::filesystem::path& file,
                                                  std::string name, std::string& error);
  static std::shared_ptr<const AudioClip> decodeWav(std::span<const std::uint8_t> bytes,
                                                    std::string name, std::string& error);
  // data/sounds/<name>.wav, or a clip added under that name; cached. Null after one log line
  // when it cannot be loaded.
  static std::shared_ptr<const AudioClip> load(std::string_view name);
  // The same from `dataDir`, with the reason instead of a log line (for scene-file fields).
  static std::shared_ptr<const AudioClip> load(std::string_view name,
                                               const std::filesystem::path& dataDir,
                                               std::string& error);
  // Makes a clip made in code (a synthesised sound) available to load() by its name.
  static void add(std::shared_ptr<const AudioClip> clip);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  std::span<const float> samples() const { return samples_; }
  std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  // Seconds.
  double length() const { return length_; }

 private:
  AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

  std::string name_;
  int sampleRate_;
  int channels_;
  std::vector<float> samples_;
  double length_;
};

}  // namespace engine
