#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/audio_mixer.h"

namespace engine::render {

// The engine's sounds on the SDL audio device. Without a device (none present, or the dummy
// driver refusing) the game runs in silence; that is logged once and is not an error.
class AudioOutput {
 public:
  AudioOutput();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  bool hasDevice() const { return device_ != 0; }
  // Main thread, once a frame after the engine's frame: hands the playing voices to the mixer.
  void update();
  void setMuted(bool muted);
  bool muted() const { return muted_; }

 private:
  std::uint32_t device_ = 0;
  std::unique_ptr<Mixer> mixer_;
  std::vector<MixVoice> voices_;
  bool muted_ = false;
};

}  // namespace engine::render
