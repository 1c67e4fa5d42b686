/*
 * Connects the mixer to an SDL audio device. The constructor opens the device with fill as its
 * callback, which SDL runs on its own thread; update collects the voices on the main thread and
 * submits them. mixer_ is set only when a device has opened, so a null mixer_ means silence.
 */
#include "platform/render/audio_output.h"

#include <SDL.h>

#include <string>

#include "platform/engine/log.h"

namespace engine::render {
namespace {

constexpr int kRate = 48000;
constexpr Uint16 kBufferFrames = 1024;
// Room set aside up front, not a limit: the list grows if more voices play.
constexpr std::size_t kReservedVoices = 64;

void fill(void* userdata, Uint8* stream, int bytes) {
  auto* mixer = static_cast<Mixer*>(userdata);
  // A stereo float frame takes 8 bytes, so 1024 frames arrive as 8192 bytes.
  const auto frames = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
  mixer->mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

AudioOutput::AudioOutput() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::info(std::string("no audio output (") + SDL_GetError() + "): the game runs silent");
    return;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = kBufferFrames;
  wanted.callback = fill;
  SDL_AudioSpec obtained{};
  // SDL converts to the device's own format, so the mixer always works at kRate in stereo.
  auto mixer = std::make_unique<Mixer>(kRate);
  // The callback keeps this raw pointer. Moving the unique_ptr into mixer_ later does not move the
  // Mixer, so it stays valid.
  wanted.userdata = mixer.get();
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) {
    Log::info(std::string("no audio device (") + SDL_GetError() + "): the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  mixer_ = std::move(mixer);
  device_ = device;
  voices_.reserve(kReservedVoices);
  // SDL opens devices paused; the callback starts running only here, once the members are set.
  SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
  if (device_ != 0) {
    // The device must close before mixer_ is destroyed, as the callback uses it. Members are
    // destroyed after this body, which keeps that order.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void AudioOutput::update() {
  if (mixer_ == nullptr) {
    return;
  }
  collectVoices(voices_);
  mixer_->submit(voices_);
}

void AudioOutput::setMuted(bool muted) {
  // Remembered without a device too, so muted() reports what was asked for.
  muted_ = muted;
  if (mixer_ != nullptr) {
    mixer_->setMuted(muted);
  }
}

}  // namespace engine::render
