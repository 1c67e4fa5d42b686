#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/audio/audio_clip.h"

namespace engine::render {

// One voice as the main thread hands it to the mixer: the clip, where the engine says it is,
// and its gains, already worked out from the source, the listener and the master volume.
struct MixVoice {
  std::shared_ptr<const AudioClip> clip;
  // The same voice has the same key from frame to frame.
  std::uint64_t key = 0;
  double position = 0;  // seconds into the clip
  float pitch = 1;
  float left = 1;
  float right = 1;
  bool loop = false;
};

// Mixes voices to interleaved stereo floats. The main thread submits the voice list once a frame;
// the audio thread mixes from the latest list, keeping its own cursor in each voice so that the
// sound runs smoothly between frames. A cursor follows the engine's position again when that
// jumps (a restart, a seek) by more than kResyncSeconds.
class Mixer {
 public:
  static constexpr double kResyncSeconds = 0.25;

  explicit Mixer(int outputRate) : outputRate_(outputRate) {}

  // Main thread. Takes the voices out of `voices`, which comes back empty with its capacity, and
  // releases the clips of the previous list here rather than on the audio thread.
  void submit(std::vector<MixVoice>& voices);
  // Audio thread: fills `frames` stereo frames.
  void mix(float* out, std::size_t frames);
  void setMuted(bool muted);

  // The mixer's cursor of the voice with `key`, in seconds; negative when there is none.
  double cursor(std::uint64_t key) const;

 private:
  struct Playing {
    MixVoice voice;
    double cursor = 0;
  };

  void mixVoice(Playing& playing, float* out, std::size_t frames) const;

  int outputRate_;
  mutable std::mutex mutex_;
  std::vector<Playing> playing_;
  std::vector<Playing> previous_;
  bool muted_ = false;
};

// The voices of every playing source for this frame: gains from the source's volume and mute,
// the voice's volume scale and the master volume; for a positional source, attenuation by
// distance (its rolloff between its min and max distances) and stereo pan against the active
// AudioListener, blended by its spatial blend. Fills `out` (cleared first).
void collectVoices(std::vector<MixVoice>& out);

}  // namespace engine::render
