/*
 * Turns the engine's playing sounds into stereo samples. Once a frame collectVoices reads the
 * sources and the active listener and writes one MixVoice per voice, with its gains and a stable
 * key. Mixer::submit swaps that list in under the mutex and carries over the cursor of a voice it
 * already knew. Mixer::mix, on the audio thread, takes the same mutex and adds each voice into the
 * buffer, moving the cursors on.
 */
#include "platform/render/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math/mathf.h"

namespace engine::render {
namespace {

// Where the engine's position lies from the mixer's cursor; for a loop, the shorter way round.
double drift(const MixVoice& voice, double cursor) {
  // For a 10 s loop with the engine at 9.9 and the cursor at 0.1, the plain difference is 9.8, and
  // the remainder makes it -0.2.
  double d = voice.position - cursor;
  const double length = voice.clip->length();
  if (voice.loop && length > 0) {
    d = std::remainder(d, length);
  }
  return d;
}

// The order of the arguments matters: swapping a and b generally gives another key.
std::uint64_t mixKey(std::uint64_t a, std::uint64_t b) {
  std::uint64_t x = a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
  x ^= x >> 31;
  x *= 0xbf58476d1ce4e5b9ull;
  return x ^ (x >> 29);
}

float attenuation(const AudioSource& source, float distance) {
  const float minDistance = std::max(source.minDistance(), 1e-3f);
  const float maxDistance = std::max(source.maxDistance(), minDistance);
  if (distance <= minDistance) {
    return 1;
  }
  if (source.rolloffMode() == AudioRolloffMode::Linear) {
    return maxDistance > minDistance
               ? Mathf::Clamp01((maxDistance - distance) / (maxDistance - minDistance))
               : 0.0f;
  }
  return minDistance / std::min(distance, maxDistance);
}

}  // namespace

void Mixer::submit(std::vector<MixVoice>& voices) {
  {
    const std::lock_guard lock(mutex_);
    // The old list becomes previous_, so its cursors can be looked up while the new one is built.
    previous_.swap(playing_);
    playing_.clear();
    for (MixVoice& voice : voices) {
      if (voice.clip == nullptr) {
        continue;
      }
      Playing next{std::move(voice), 0};
      // Default for a new voice, or one that jumped: start where the engine says it is.
      next.cursor = next.voice.position;
      // A known voice keeps the mixer's cursor while the two differ by at most 0.25 s. Taking the
      // engine's position every frame would make small jumps in the sound.
      for (const Playing& before : previous_) {
        if (before.voice.key == next.voice.key && before.voice.clip == next.voice.clip &&
            std::fabs(drift(next.voice, before.cursor)) <= kResyncSeconds) {
          next.cursor = before.cursor;
          break;
        }
      }
      playing_.push_back(std::move(next));
    }
  }
  voices.clear();
  // Done after the lock is released, so freeing clips does not hold up the audio thread. mix never
  // touches previous_.
  previous_.clear();
}

void Mixer::setMuted(bool muted) {
  const std::lock_guard lock(mutex_);
  muted_ = muted;
}

double Mixer::cursor(std::uint64_t key) const {
  const std::lock_guard lock(mutex_);
  for (const Playing& playing : playing_) {
    if (playing.voice.key == key) {
      return playing.cursor;
    }
  }
  return -1;
}

// Voices are added together, so the buffer must start at zero. The sum can exceed full scale and
// is clamped at the end.
void Mixer::mix(float* out, std::size_t frames) {
  std::fill(out, out + frames * 2, 0.0f);
  const std::lock_guard lock(mutex_);
  for (Playing& playing : playing_) {
    mixVoice(playing, out, frames);
  }
  if (muted_) {
    std::fill(out, out + frames * 2, 0.0f);
    return;
  }
  for (std::size_t i = 0; i < frames * 2; ++i) {
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
}

// Cursors advance while muted too, so that a sound comes back where it would be.
void Mixer::mixVoice(Playing& playing, float* out, std::size_t frames) const {
  const MixVoice& voice = playing.voice;
  const AudioClip& clip = *voice.clip;
  const std::size_t clipFrames = clip.frameCount();
  // A pitch of zero or less leaves the cursor where it is and adds nothing.
  if (voice.pitch <= 0 || clipFrames == 0) {
    return;
  }
  const auto channels = static_cast<std::size_t>(clip.channels());
  const std::span<const float> samples = clip.samples();
  const double rate = clip.sampleRate();
  const double length = clip.length();
  // Seconds of clip per output frame: at pitch 2 and 48000 Hz, 2/48000.
  const double step = voice.pitch / static_cast<double>(outputRate_);
  double cursor = playing.cursor;
  for (std::size_t f = 0; f < frames; ++f) {
    if (cursor >= length) {
      if (!voice.loop) {
        break;
      }
      // Keeps what ran past the end, so the loop does not drift.
      cursor = std::fmod(cursor, length);
    }
    const double at = cursor * rate;
    // Guards against rounding: a cursor just below the length may still multiply out to
    // clipFrames.
    const auto i0 = std::min(static_cast<std::size_t>(at), clipFrames - 1);
    // The last frame blends into the first when looping, and otherwise into itself.
    const std::size_t i1 = i0 + 1 < clipFrames ? i0 + 1 : (voice.loop ? 0 : i0);
    const auto t = static_cast<float>(at - static_cast<double>(i0));
    const float* a = &samples[i0 * channels];
    const float* b = &samples[i1 * channels];
    const float l = a[0] + (b[0] - a[0]) * t;
    // A mono clip plays the same sample on both sides; channels beyond the second are ignored.
    const float r = channels > 1 ? a[1] + (b[1] - a[1]) * t : l;
    out[f * 2] += l * voice.left;
    out[f * 2 + 1] += r * voice.right;
    cursor += step;
  }
  // A finished one-time voice rests at exactly its length. A loop may end slightly past it and is
  // wrapped on the next pass.
  playing.cursor = voice.loop || cursor < length ? cursor : length;
}

void collectVoices(std::vector<MixVoice>& out) {
  out.clear();
  const AudioListener* listener = AudioListener::active();
  const float master = AudioListener::volume();
  AudioSource::forEachPlaying([&](AudioSource& source) {
    // A muted source still yields voices, at zero gain, so their cursors keep moving.
    const float volume = source.mute() ? 0.0f : source.volume() * master;
    float gain = 1;
    float pan = 0;
    if (listener != nullptr && source.spatialBlend() > 0) {
      const Transform& ear = listener->transform();
      const Vector3 offset = source.transform().position() - ear.position();
      const float distance = offset.magnitude();
      const float blend = source.spatialBlend();
      gain = Mathf::LerpUnclamped(1, attenuation(source, distance), blend);
      // Too close to the listener there is no usable direction, so the pan stays centred.
      if (distance > 1e-4f) {
        pan = Vector3::Dot(ear.InverseTransformDirection(offset / distance), Vector3::right()) *
              blend;
      }
    }
    const ObjectId id = source.id();
    const std::uint64_t sourceKey = mixKey(id.index, id.generation);
    const auto voices = source.voices();
    for (std::size_t i = 0; i < voices.size(); ++i) {
      const AudioVoice& voice = voices[i];
      // Voices of one source are told apart by clip and by their order among equal clips.
      std::uint64_t ordinal = 0;
      for (std::size_t j = 0; j < i; ++j) {
        ordinal += voices[j].clip == voice.clip && voices[j].oneShot == voice.oneShot ? 1 : 0;
      }
      const auto clipBits = reinterpret_cast<std::uintptr_t>(voice.clip.get());
      MixVoice mixed;
      mixed.clip = voice.clip;
      // The second one-shot of a clip on a source has ordinal 1 and mixes in 1 * 2 + 1 = 3; a
      // looping voice of that clip uses an even number.
      mixed.key = mixKey(mixKey(sourceKey, clipBits), ordinal * 2 + (voice.oneShot ? 1 : 0));
      mixed.position = voice.position;
      mixed.pitch = source.pitch();
      mixed.loop = !voice.oneShot && source.loop();
      const float level = volume * voice.volumeScale * gain;
      // Panning only lowers the far side: pan 0.5 gives left 0.5 and right 1, and the centre
      // leaves both at full level.
      mixed.left = level * std::min(1.0f, 1 - pan);
      mixed.right = level * std::min(1.0f, 1 + pan);
      out.push_back(std::move(mixed));
    }
  });
}

}  // namespace engine::render
