/*
 * Keeps the playback state of sound sources and tracks which listener is active. A source holds a
 * list of voices: at most one of its own, started by Play(), and any number of one-shots. Changes
 * to the voices or the pause flag are followed by updatePlaying(), which keeps the shared list of
 * playing sources in step, and stepAll() walks that list to advance positions and drop finished
 * voices. Listeners register themselves while enabled.
 */
#include "platform/engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/math/mathf.h"

namespace engine {
namespace {

// One-shots beyond the first few are rare; this covers a burst of footsteps and shots.
constexpr std::size_t kReservedVoices = 4;

// Ordered by when each was enabled, the latest at the back.
std::vector<AudioListener*>& enabledListeners() {
  static std::vector<AudioListener*> listeners;
  return listeners;
}

float& listenerVolume() {
  static float volume = 1;
  return volume;
}

// Only ever compared, never reset: a later start always has a larger number.
std::uint64_t nextStart() {
  static std::uint64_t last = 0;
  return ++last;
}

}  // namespace

PhaseList& AudioSource::playing() {
  static PhaseList list;
  return list;
}

AudioSource::AudioSource() {
  // Up to this many voices can start without allocating.
  voices_.reserve(kReservedVoices);
}

AudioSource::~AudioSource() {
  // The shared list must not keep a pointer to a destroyed source.
  playing().remove(playingSlot_);
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
  // Setting the same clip again leaves its playback running.
  if (clip == clip_) {
    return;
  }
  // Only the source's own voice ends. One-shots hold their own clips and play on; the new clip
  // waits for Play().
  removeOwnVoice();
  clip_ = std::move(clip);
  updatePlaying();
}

void AudioSource::setVolume(float volume) {
  volume_ = Mathf::Clamp01(volume);
}

void AudioSource::setPitch(float pitch) {
  // A pitch of 0 holds the position still, and there is no backward playback.
  pitch_ = Mathf::Clamp(pitch, 0.0f, 3.0f);
}

void AudioSource::setSpatialBlend(float blend) {
  spatialBlend_ = Mathf::Clamp01(blend);
}

void AudioSource::setMinDistance(float distance) {
  minDistance_ = std::max(0.0f, distance);
}

void AudioSource::setMaxDistance(float distance) {
  maxDistance_ = std::max(0.0f, distance);
}

void AudioSource::setDopplerLevel(float level) {
  dopplerLevel_ = Mathf::Clamp(level, 0.0f, 5.0f);
}

bool AudioSource::canPlay() {
  if (isActiveAndEnabled()) {
    return true;
  }
  // Warns once per source, so a call repeated every frame does not flood the log.
  if (!reportedInactive_) {
    reportedInactive_ = true;
    Log::warning("AudioSource " + gameObject().path() + ": cannot play while disabled or inactive");
  }
  return false;
}

void AudioSource::removeOwnVoice() {
  std::erase_if(voices_, [](const AudioVoice& v) { return !v.oneShot; });
}

void AudioSource::updatePlaying() {
  if (isPlaying()) {
    playing().add(this, playingSlot_);
  } else {
    playing().remove(playingSlot_);
  }
}

void AudioSource::Play() {
  if (!canPlay()) {
    return;
  }
  // Play() restarts the clip rather than layering a second copy; one-shots are left alone.
  removeOwnVoice();
  // The flag covers the whole source, so this also resumes one-shots that were paused.
  paused_ = false;
  if (clip_ != nullptr) {
    voices_.push_back(AudioVoice{clip_, 0, 1, false, nextStart()});
  }
  // Needed even without a clip, since the old voice may just have been removed.
  updatePlaying();
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
  if (clip == nullptr || !canPlay()) {
    return;
  }
  voices_.push_back(AudioVoice{clip, 0, volumeScale, true, nextStart()});
  updatePlaying();
}

void AudioSource::Stop() {
  voices_.clear();
  paused_ = false;
  updatePlaying();
}

void AudioSource::Pause() {
  // Pausing with no voices would leave the flag set and hold back the next one-shot, because
  // PlayOneShot() does not clear it.
  if (!voices_.empty()) {
    paused_ = true;
  }
  updatePlaying();
}

void AudioSource::UnPause() {
  paused_ = false;
  updatePlaying();
}

float AudioSource::time() const {
  for (const AudioVoice& v : voices_) {
    if (!v.oneShot) {
      return static_cast<float>(v.position);
    }
  }
  return 0;
}

void AudioSource::setTime(float seconds) {
  for (AudioVoice& v : voices_) {
    if (!v.oneShot) {
      // A position set to the full length ends the voice at the next step, or wraps to the start
      // when looping.
      v.position = std::clamp(static_cast<double>(seconds), 0.0, v.clip->length());
    }
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_ != nullptr) {
    Play();
  }
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::step(double seconds) {
  const double advance = seconds * pitch_;
  std::size_t i = 0;
  while (i < voices_.size()) {
    AudioVoice& v = voices_[i];
    const double length = v.clip->length();
    v.position += advance;
    if (v.position < length) {
      ++i;
    } else if (!v.oneShot && loop_ && length > 0) {
      // Keeps the overshoot so loops stay in time: at length 2, position 2.25 becomes 0.25. A clip
      // of length 0 never gets here and is dropped even when looping.
      v.position = std::fmod(v.position, length);
      ++i;
    } else {
      // The last voice fills the gap, so order is not kept. `i` stays put because the moved voice
      // has not been stepped yet.
      if (i + 1 != voices_.size()) {
        v = std::move(voices_.back());
      }
      voices_.pop_back();
    }
  }
  if (voices_.empty()) {
    // This runs inside the walk in stepAll(), so the list has to cope with a source leaving during
    // it.
    updatePlaying();
  }
}

void AudioSource::stepAll(float unscaledDeltaTime) {
  // The cast relies on the list holding audio sources only; updatePlaying() adds nothing but
  // `this`.
  playing().forEach([&](Component& c) { static_cast<AudioSource&>(c).step(unscaledDeltaTime); });
}

AudioListener::~AudioListener() {
  std::erase(enabledListeners(), this);
}

AudioListener* AudioListener::active() {
  const auto& listeners = enabledListeners();
  // The most recently enabled listener wins; when it is disabled, the one enabled before it takes
  // over again.
  return listeners.empty() ? nullptr : listeners.back();
}

float AudioListener::volume() {
  return listenerVolume();
}

void AudioListener::setVolume(float volume) {
  listenerVolume() = Mathf::Clamp01(volume);
}

void AudioListener::OnEnable() {
  enabledListeners().push_back(this);
}

void AudioListener::OnDisable() {
  std::erase(enabledListeners(), this);
}

// Lists the same members as registerAudioComponents(), so a property added to one has to be added
// to the other to keep them alike.
ENGINE_DESCRIBE(AudioSource) {
  c.property(ENGINE_MEMBER(clip), &AudioSource::setClip)
      .property(ENGINE_MEMBER(volume), &AudioSource::setVolume)
      .property(ENGINE_MEMBER(pitch), &AudioSource::setPitch)
      .property(ENGINE_MEMBER(spatialBlend), &AudioSource::setSpatialBlend)
      .property(ENGINE_MEMBER(loop), &AudioSource::setLoop)
      .property(ENGINE_MEMBER(playOnAwake), &AudioSource::setPlayOnAwake)
      .property(ENGINE_MEMBER(mute), &AudioSource::setMute)
      .property(ENGINE_MEMBER(minDistance), &AudioSource::setMinDistance)
      .property(ENGINE_MEMBER(maxDistance), &AudioSource::setMaxDistance)
      .property(ENGINE_MEMBER(rolloffMode), &AudioSource::setRolloffMode)
      .property(ENGINE_MEMBER(dopplerLevel), &AudioSource::setDopplerLevel)
      .property(ENGINE_MEMBER(bypassEffects), &AudioSource::setBypassEffects)
      .property(ENGINE_MEMBER(bypassListenerEffects), &AudioSource::setBypassListenerEffects)
      .property(ENGINE_MEMBER(bypassReverbZones), &AudioSource::setBypassReverbZones)
      .operation(ENGINE_MEMBER(Play))
      .operation(ENGINE_MEMBER(Stop))
      .operation(ENGINE_MEMBER(Pause))
      .operation(ENGINE_MEMBER(UnPause));
}

ENGINE_DESCRIBE(AudioListener) {}

}  // namespace engine
