/*
 * Tests sound output in two halves: the Mixer, which turns submitted voices into interleaved
 * stereo samples, and collectVoices, which turns the scene's audio sources into such voices. They
 * meet in MixVoice, whose key lets the mixer recognise a sound from one submission to the next and
 * keep its own cursor for it. The mixer tests use a clip whose sample values tell the time they
 * come from, so an output value shows which place was played.
 */
#include "platform/render/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace engine::render {
namespace {

// At 1000 frames per second one frame is a millisecond, so position 0.010 is frame 10.
constexpr int kRate = 1000;

// A clip whose sample values count up: 0, 1, 2, ... scaled to stay in range.
std::shared_ptr<const AudioClip> ramp(int frames, int channels = 1) {
  std::vector<float> samples;
  for (int f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c) {
      // A sample equals its time in seconds, and the second channel is raised by 0.5 to tell it
      // apart: frame 10 holds 0.010 and 0.510.
      samples.push_back(static_cast<float>(f) / 1000.0f + (c == 1 ? 0.5f : 0.0f));
    }
  }
  return AudioClip::create("ramp", kRate, channels, std::move(samples));
}

// Voices made here share key 7, so submitting another one continues or restarts the same sound
// unless the test changes the key.
MixVoice voice(std::shared_ptr<const AudioClip> clip, double position = 0) {
  MixVoice v;
  v.clip = std::move(clip);
  v.key = 7;
  v.position = position;
  return v;
}

// Left and right alternate, so out[2 * n] is the left sample of frame n.
std::vector<float> mix(Mixer& mixer, std::size_t frames) {
  std::vector<float> out(frames * 2);
  mixer.mix(out.data(), frames);
  return out;
}

// The mixer takes the voices and leaves the caller's vector empty.
void submit(Mixer& mixer, MixVoice v) {
  std::vector<MixVoice> voices{std::move(v)};
  mixer.submit(voices);
  EXPECT_TRUE(voices.empty());
}

TEST(MixerTest, VoicesPlayFromTheirPositionWithTheirGains) {
  Mixer mixer(kRate);
  MixVoice v = voice(ramp(100, 2), 0.010);
  v.left = 0.5f;
  v.right = 1.5f;
  submit(mixer, v);
  const std::vector<float> out = mix(mixer, 3);
  EXPECT_NEAR(out[0], 0.010f * 0.5f, 1e-5);
  EXPECT_NEAR(out[1], 0.510f * 1.5f, 1e-5);
  EXPECT_NEAR(out[2], 0.011f * 0.5f, 1e-5);
  // The mixer's own cursor moved on by what it played.
  EXPECT_NEAR(mixer.cursor(7), 0.013, 1e-9);
}

TEST(MixerTest, PitchStepsThroughTheClipFasterAndInterpolates) {
  Mixer mixer(kRate);
  MixVoice v = voice(ramp(100));
  v.pitch = 1.5f;
  submit(mixer, v);
  const std::vector<float> out = mix(mixer, 3);
  EXPECT_NEAR(out[0], 0.0f, 1e-6);
  // The second output frame reads at clip frame 1.5, half way between 0.001 and 0.002.
  EXPECT_NEAR(out[2 * 1], 0.0015f, 1e-6);
  EXPECT_NEAR(out[2 * 2], 0.003f, 1e-6);
}

TEST(MixerTest, LoopsWrapAndOtherVoicesStopAtTheirEnd) {
  Mixer mixer(kRate);
  // The clip has 10 frames and starts at frame 8, so the loop plays 8, 9, 0, 1. Without looping,
  // the last two are silence.
  MixVoice looped = voice(ramp(10), 0.008);
  looped.loop = true;
  submit(mixer, looped);
  std::vector<float> out = mix(mixer, 4);
  EXPECT_NEAR(out[2 * 2], 0.0f, 1e-6);
  EXPECT_NEAR(out[2 * 3], 0.001f, 1e-6);

  submit(mixer, voice(ramp(10), 0.008));
  out = mix(mixer, 4);
  EXPECT_NEAR(out[2 * 1], 0.009f, 1e-6);
  EXPECT_EQ(out[2 * 2], 0.0f);
  EXPECT_EQ(out[2 * 3], 0.0f);
}

TEST(MixerTest, TheCursorKeepsItsPaceUnlessTheEnginesPositionJumps) {
  Mixer mixer(kRate);
  const auto clip = ramp(2000);
  submit(mixer, voice(clip, 1.000));
  mix(mixer, 20);
  // The engine's frame came out a little behind what was played: the sound runs on smoothly.
  submit(mixer, voice(clip, 1.015));
  // The mixer had played 20 frames, up to 1.020. Going back to the submitted 1.015 would repeat 5
  // ms of sound, so the small difference is ignored.
  EXPECT_NEAR(mixer.cursor(7), 1.020, 1e-9);
  // A restart is followed at once.
  submit(mixer, voice(clip, 0.0));
  EXPECT_NEAR(mixer.cursor(7), 0.0, 1e-9);
  // Another voice with another key starts where the engine says.
  MixVoice other = voice(clip, 0.5);
  other.key = 8;
  submit(mixer, other);
  // A submission replaces the whole set of voices. Key 7 was not in the last one, and its cursor
  // is reported as negative.
  EXPECT_LT(mixer.cursor(7), 0);
  EXPECT_NEAR(mixer.cursor(8), 0.5, 1e-9);
}

TEST(MixerTest, MutingSilencesWithoutLosingThePlace) {
  Mixer mixer(kRate);
  submit(mixer, voice(ramp(100), 0.050));
  mixer.setMuted(true);
  const std::vector<float> out = mix(mixer, 10);
  for (float sample : out) {
    EXPECT_EQ(sample, 0.0f);
  }
  // Ten muted frames still advance the cursor from 0.050 to 0.060, where the sound resumes.
  EXPECT_NEAR(mixer.cursor(7), 0.060, 1e-9);
  mixer.setMuted(false);
  EXPECT_NEAR(mix(mixer, 1)[0], 0.060f, 1e-6);
}

// ---- Voices from the scene

class CollectVoicesTest : public ::testing::Test {
 protected:
  AudioSource& source(const std::string& name, Vector3 position) {
    GameObject& object = scene_.createRoot(name);
    object.transform().setPosition(position);
    auto& s = object.addComponent<AudioSource>();
    s.setClip(ramp(1000));
    s.setPlayOnAwake(false);
    return s;
  }

  // The reference points into voices_, which the next call clears and refills, so finish with one
  // result before calling again.
  const MixVoice& only() {
    voices_.clear();
    collectVoices(voices_);
    EXPECT_EQ(voices_.size(), 1u);
    return voices_.front();
  }

  Engine engine_;
  // Initialised from engine_, so it must stay declared after it.
  Scene& scene_ = engine_.scenes().replaceWithEmpty("audio");
  std::vector<MixVoice> voices_;
};

TEST_F(CollectVoicesTest, FlatSoundsTakeTheirVolumesAsTheyAre) {
  // The distance of 100 has no effect, because no spatial blend is set. The gain is the source's
  // volume times the listener's, 0.5 * 0.5.
  AudioSource& music = source("Music", {100, 0, 0});
  music.setVolume(0.5f);
  music.setPitch(2);
  music.setLoop(true);
  music.Play();
  AudioListener::setVolume(0.5f);
  const MixVoice& v = only();
  EXPECT_FLOAT_EQ(v.left, 0.25f);
  EXPECT_FLOAT_EQ(v.right, 0.25f);
  EXPECT_FLOAT_EQ(v.pitch, 2);
  EXPECT_TRUE(v.loop);
  music.setMute(true);
  EXPECT_FLOAT_EQ(only().left, 0);
  // The listener's volume is static and would carry over into later tests.
  AudioListener::setVolume(1);
}

TEST_F(CollectVoicesTest, PositionalSoundsFadeWithDistanceAndPanToTheirSide) {
  scene_.createRoot("Ears").addComponent<AudioListener>();
  AudioSource& shot = source("Shot", {8, 0, 0});
  shot.setSpatialBlend(1);
  shot.setMinDistance(2);
  shot.setMaxDistance(100);
  shot.Play();
  // Logarithmic: min distance over distance; all the way to the right.
  const MixVoice& right = only();
  // The minimum distance of 2 over the actual 8 gives 0.25.
  EXPECT_FLOAT_EQ(right.right, 0.25f);
  EXPECT_FLOAT_EQ(right.left, 0);
  EXPECT_FALSE(right.loop);

  shot.transform().setPosition({0, 0, -50});
  shot.setRolloffMode(AudioRolloffMode::Linear);
  const MixVoice& behind = only();
  // Linear fading runs from 2 to 100, so at 50 it has covered 48 of 98. A source straight behind
  // favours neither side.
  EXPECT_NEAR(behind.left, 1 - 48.0f / 98, 1e-5);
  EXPECT_NEAR(behind.right, behind.left, 1e-5);

  // Half positional: half way between flat and placed.
  shot.transform().setPosition({-200, 0, 0});
  shot.setSpatialBlend(0.5f);
  const MixVoice& half = only();
  // At 200 the placed sound has faded to nothing, so half blend leaves a gain of 0.5. The pan is
  // blended too: the left side keeps it all, and the right, silent if fully placed, keeps half,
  // 0.25.
  EXPECT_NEAR(half.left, 0.5f, 1e-5);
  EXPECT_NEAR(half.right, 0.25f, 1e-5);
}

TEST_F(CollectVoicesTest, OneShotsAreVoicesOfTheirOwn) {
  AudioSource& gun = source("Gun", {});
  gun.Play();
  gun.PlayOneShot(gun.clip(), 0.5f);
  voices_.clear();
  collectVoices(voices_);
  ASSERT_EQ(voices_.size(), 2u);
  EXPECT_NE(voices_[0].key, voices_[1].key);
  EXPECT_FLOAT_EQ(voices_[1].left, 0.5f);
  std::vector<MixVoice> again;
  collectVoices(again);
  // Keys must stay the same from one collection to the next, or the mixer would take each running
  // sound for a new one.
  EXPECT_EQ(again[0].key, voices_[0].key);
  EXPECT_EQ(again[1].key, voices_[1].key);
}

}  // namespace
}  // namespace engine::render
