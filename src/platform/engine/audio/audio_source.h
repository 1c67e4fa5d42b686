#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/lifecycle.h"

namespace engine {

enum class AudioRolloffMode : std::uint8_t { Logarithmic, Linear };

// One sound a source is playing: its own clip (started by Play) or a one-shot.
struct AudioVoice {
  std::shared_ptr<const AudioClip> clip;
  double position = 0;    // seconds into the clip
  float volumeScale = 1;  // multiplies the source's volume
  bool oneShot = false;
  // Rises with every start on any source, so that a reader can tell new starts from old ones.
  std::uint64_t start = 0;
};

// Plays clips. Play positions advance in the Animation stage with unscaled time times pitch, so
// sounds go on while the game is paused by a time scale of 0. A source's own clip stops at its
// end or wraps when looping; one-shots always end. Disabling the source stops it; enabling it
// plays its clip when playOnAwake is set. The mixer reads voices() of the playing sources.
class AudioSource final : public Component {
 public:
  ENGINE_CLASS(AudioSource);
  AudioSource();
  ~AudioSource() override;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // A different clip stops the source's own clip (one-shots play on).
  void setClip(std::shared_ptr<const AudioClip> clip);
  float volume() const { return volume_; }
  void setVolume(float volume);  // clamped to [0, 1]
  float pitch() const { return pitch_; }
  void setPitch(float pitch);  // clamped to [0, 3]
  float spatialBlend() const { return spatialBlend_; }
  void setSpatialBlend(float blend);  // 0 flat, 1 fully positional
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool play) { playOnAwake_ = play; }
  bool mute() const { return mute_; }
  void setMute(bool mute) { mute_ = mute; }

  // Positional settings, kept for the mixer.
  float minDistance() const { return minDistance_; }
  void setMinDistance(float distance);
  float maxDistance() const { return maxDistance_; }
  void setMaxDistance(float distance);
  AudioRolloffMode rolloffMode() const { return rolloffMode_; }
  void setRolloffMode(AudioRolloffMode mode) { rolloffMode_ = mode; }
  float dopplerLevel() const { return dopplerLevel_; }
  void setDopplerLevel(float level);
  bool bypassEffects() const { return bypassEffects_; }
  void setBypassEffects(bool bypass) { bypassEffects_ = bypass; }
  bool bypassListenerEffects() const { return bypassListenerEffects_; }
  void setBypassListenerEffects(bool bypass) { bypassListenerEffects_ = bypass; }
  bool bypassReverbZones() const { return bypassReverbZones_; }
  void setBypassReverbZones(bool bypass) { bypassReverbZones_ = bypass; }

  // Starts the clip from its beginning, replacing the clip's earlier play. Without a clip
  // nothing plays. A disabled or inactive source does not play (reported once).
  void Play();
  // Plays `clip` once alongside whatever else the source plays; a null clip plays nothing.
  void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1);
  // Stops the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // True while any voice plays and the source is not paused.
  bool isPlaying() const { return !paused_ && !voices_.empty(); }
  bool isPaused() const { return paused_; }

  // Play position of the source's own clip in seconds; 0 when it is not playing.
  float time() const;
  void setTime(float seconds);

  std::span<const AudioVoice> voices() const { return voices_; }

  void OnEnable() override;
  void OnDisable() override;

  // Advances every playing source; called by the animation system once a frame.
  static void stepAll(float unscaledDeltaTime);
  // The sources with voices to mix (not paused); `visit` takes an AudioSource&.
  template <class F>
  static void forEachPlaying(F&& visit) {
    playing().forEach([&](Component& c) { visit(static_cast<AudioSource&>(c)); });
  }
  static std::size_t playingCount() { return playing().size(); }

 private:
  static PhaseList& playing();
  void updatePlaying();
  void removeOwnVoice();
  bool canPlay();
  void step(double seconds);

  std::shared_ptr<const AudioClip> clip_;
  std::vector<AudioVoice> voices_;
  float volume_ = 1;
  float pitch_ = 1;
  float spatialBlend_ = 0;
  float minDistance_ = 1;
  float maxDistance_ = 500;
  float dopplerLevel_ = 1;
  AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
  bool loop_ = false;
  bool playOnAwake_ = true;
  bool mute_ = false;
  bool bypassEffects_ = false;
  bool bypassListenerEffects_ = false;
  bool bypassReverbZones_ = false;
  bool paused_ = false;
  bool reportedInactive_ = false;
  std::int32_t playingSlot_ = -1;
};

// Marks where sounds are heard from. The listener enabled last (among those still enabled) is
// the one in use.
class AudioListener final : public Component {
 public:
  ENGINE_CLASS(AudioListener);
  ~AudioListener() override;

  static AudioListener* active();
  // Master volume of everything heard, [0, 1].
  static float volume();
  static void setVolume(float volume);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
