/*
 * Turns newly started voices of positional audio sources into one remembered sound with a
 * direction, a loudness and a guessed place. Each listen compares voice start numbers with the
 * highest one passed before, so a voice is weighed at most once. The remembered sound stays until
 * a later one replaces it or it is forgotten; asking for a recent one only checks its age.
 */
#include "app/autoplay/hearing.h"

#include <algorithm>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace app::autoplay {
namespace {

// A sound heard is judged no farther than this.
constexpr float kFarthestGuess = 60;

bool within(const engine::GameObject& object, const engine::GameObject& root) {
  for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (&t->gameObject() == &root) {
      return true;
    }
  }
  return false;
}

// How loud the source sounds at `distance`, as the mixer rolls it off.
float rolloff(const engine::AudioSource& source, float distance) {
  const float nearest = std::max(source.minDistance(), 1e-3f);
  const float farthest = std::max(source.maxDistance(), nearest);
  if (distance <= nearest) {
    return 1;
  }
  if (source.rolloffMode() == engine::AudioRolloffMode::Linear) {
    return farthest > nearest ? std::clamp((farthest - distance) / (farthest - nearest), 0.0f, 1.0f)
                              : 0.0f;
  }
  // With a minimum distance of 2, a source 8 away sounds at 0.25.
  return distance >= farthest ? 0.0f : nearest / distance;
}

}  // namespace

void Hearing::listen(engine::Vector3 ear, const engine::GameObject& player, float now) {
  const float master = engine::AudioListener::volume();
  // Kept apart from lastStart_ until the pass ends: raising the mark midway would drop a new voice
  // visited after one with a later start.
  std::uint64_t newest = lastStart_;
  engine::AudioSource::forEachPlaying([&](engine::AudioSource& source) {
    if (source.spatialBlend() < 0.5f || source.mute() || within(source.gameObject(), player)) {
      return;
    }
    const engine::Vector3 offset = source.transform().position() - ear;
    const float distance = offset.magnitude();
    if (distance < 1e-3f) {
      return;
    }
    for (const engine::AudioVoice& voice : source.voices()) {
      if (voice.start <= lastStart_) {
        continue;
      }
      newest = std::max(newest, voice.start);
      const float loudness =
          source.volume() * voice.volumeScale * master * rolloff(source, distance);
      // Among sounds of the same moment the loudest wins; one from an earlier moment gives way
      // even to a fainter newcomer.
      if (loudness < kFaintest ||
          (heard_ && heard_->heardAt == now && heard_->loudness > loudness)) {
        continue;
      }
      // A person judges the distance roughly by the loudness: a sound twice as faint, twice as far.
      const float guess =
          std::min(source.minDistance() / std::max(loudness, 1e-3f), kFarthestGuess);
      // The direction is exact, only the distance is guessed: loudness 0.25 with minimum distance
      // 2 gives 8.
      const engine::Vector3 direction = offset / distance;
      heard_ = HeardSound{direction, loudness, ear + direction * guess, now};
    }
  });
  lastStart_ = newest;
}

std::optional<HeardSound> Hearing::recent(float now, float memory) const {
  if (heard_ && now - heard_->heardAt <= memory) {
    return heard_;
  }
  return std::nullopt;
}

}  // namespace app::autoplay
