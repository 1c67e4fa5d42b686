/*
 * Checks sound playback without a sound device in view: clips are silent buffers, time moves only
 * through Engine::frame, and the results are read from a source's time and its list of voices. A
 * source has at most one voice for its own clip, while one-shots add further voices with positions
 * of their own. The later tests build WAV files byte by byte in a private data folder, load them
 * by name, and set the fields of a source through its registered class, as scene data would.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/animation/animation_system.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/audio/register_audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/engine/scene_file/field_read_context.h"
#include "support/data_folder_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;

// A silent mono clip of `seconds` at 1000 Hz.
std::shared_ptr<const AudioClip> clipOf(std::string name, double seconds) {
  // The vector fills itself with zeros, which is the silence. With one channel, 0.5 seconds gives
  // 500 samples and so 500 frames.
  return AudioClip::create(std::move(name), 1000, 1,
                           std::vector<float>(static_cast<std::size_t>(seconds * 1000)));
}

// Gives each test a fresh engine with an empty scene. scene_ refers into engine_, so it must stay
// declared after it.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
    installAnimationSystems(engine_);
  }

  AudioSource& sourceOn(std::string name) {
    return scene_.createRoot(std::move(name)).addComponent<AudioSource>();
  }

  // Each frame is 1/60 s, so 30 frames are half a second of unscaled time.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine_.frame(kFrame);
    }
  }

  Engine engine_;
  Scene& scene_ = engine_.scenes().replaceWithEmpty("t");
};

TEST_F(AudioSourceTest, PlaysOnUnscaledTimeAndStopsAtTheEnd) {
  AudioSource& source = sourceOn("Music");
  source.setClip(clipOf("cue", 1.0));
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0);
  EXPECT_EQ(AudioSource::playingCount(), 1u);

  // A paused game (time scale 0) does not stop sounds.
  Time::setTimeScale(0);
  frames(30);
  EXPECT_NEAR(source.time(), 0.5f, 1e-3f);
  // 61 frames in total, one more than the clip's 60, so rounding in the summed 1/60 steps cannot
  // decide whether the end was reached.
  frames(31);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0);
  EXPECT_TRUE(source.voices().empty());
  EXPECT_EQ(AudioSource::playingCount(), 0u);
}

TEST_F(AudioSourceTest, LoopingWrapsAndPitchScalesTheRate) {
  AudioSource& source = sourceOn("Ambience");
  source.setClip(clipOf("wind", 1.0));
  source.setLoop(true);
  source.setPitch(2);
  source.Play();
  frames(75);  // 1.25 s at double rate: two and a half loops
  EXPECT_TRUE(source.isPlaying());
  // 75 frames are 1.25 s, doubled to 2.5 s of clip, which wraps in a one-second loop to 0.5.
  EXPECT_NEAR(source.time(), 0.5f, 1e-3f);
  // Pitch is limited to 3, so a larger value is cut down rather than refused.
  source.setPitch(10);
  EXPECT_FLOAT_EQ(source.pitch(), 3);
}

TEST_F(AudioSourceTest, OneShotsAreVoicesWithTheirOwnPositions) {
  AudioSource& source = sourceOn("Soldier");
  auto step = clipOf("step", 0.5);
  auto shout = clipOf("shout", 1.0);
  source.PlayOneShot(step, 0.5f);
  frames(12);
  source.PlayOneShot(shout);
  // A null clip adds no voice, so the count below stays at two.
  source.PlayOneShot(nullptr);
  ASSERT_EQ(source.voices().size(), 2u);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0);  // the source's own clip is not playing

  frames(6);
  // Voices are told apart by their clip, so the test does not depend on their order in the list.
  // The step has run 12 + 6 frames (0.3 s), the shout only 6 (0.1 s).
  for (const AudioVoice& voice : source.voices()) {
    EXPECT_TRUE(voice.oneShot);
    if (voice.clip == step) {
      EXPECT_NEAR(voice.position, 0.3, 1e-3);
      EXPECT_FLOAT_EQ(voice.volumeScale, 0.5f);
    } else {
      EXPECT_EQ(voice.clip, shout);
      EXPECT_NEAR(voice.position, 0.1, 1e-3);
      EXPECT_FLOAT_EQ(voice.volumeScale, 1);
    }
  }
  // The step is now at 33 frames, or 0.55 s, past its 0.5 s length. The shout is at 21 frames, or
  // 0.35 s of 1.0 s.
  frames(15);  // the step has ended, the shout goes on
  ASSERT_EQ(source.voices().size(), 1u);
  EXPECT_EQ(source.voices()[0].clip, shout);
  source.Stop();
  EXPECT_TRUE(source.voices().empty());
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ANewClipReplacesTheOnePlayingAndPlayRestartsIt) {
  AudioSource& source = sourceOn("Effects");
  auto click = clipOf("click", 1.0);
  auto warning = clipOf("warning", 1.0);
  source.setClip(click);
  source.Play();
  // The same clip plays as the source's own voice and as a one-shot. Only the first may be
  // replaced by what follows.
  source.PlayOneShot(click);
  frames(10);
  source.setClip(warning);
  source.Play();
  // One voice is the surviving one-shot and the other is the source's own, now on the new clip. A
  // third would mean that the old clip kept playing.
  ASSERT_EQ(source.voices().size(), 2u);
  int own = 0;
  for (const AudioVoice& voice : source.voices()) {
    if (!voice.oneShot) {
      ++own;
      EXPECT_EQ(voice.clip, warning);
      EXPECT_EQ(voice.position, 0);
    }
  }
  EXPECT_EQ(own, 1);
}

TEST_F(AudioSourceTest, PauseHoldsThePosition) {
  AudioSource& source = sourceOn("Music");
  source.setClip(clipOf("song", 2.0));
  source.Play();
  frames(30);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.isPaused());
  EXPECT_EQ(AudioSource::playingCount(), 0u);
  // These 30 frames must not count: the position stays at the 0.5 s reached before the pause.
  frames(30);
  EXPECT_NEAR(source.time(), 0.5f, 1e-3f);
  source.UnPause();
  frames(30);
  EXPECT_NEAR(source.time(), 1.0f, 1e-3f);
  source.setTime(1.5f);
  EXPECT_FLOAT_EQ(source.time(), 1.5f);
}

TEST_F(AudioSourceTest, EnablingPlaysOnAwakeAndDisablingStops) {
  GameObject& object = scene_.createRoot("Loop");
  // The object is made inactive before the component is added, so the source is not enabled until
  // the clip and loop are set.
  object.setActive(false);
  AudioSource& source = object.addComponent<AudioSource>();
  source.setClip(clipOf("hum", 1.0));
  source.setLoop(true);

  // Two refused calls must give a single report, so a script that tries again every frame cannot
  // flood the log.
  source.Play();
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  std::size_t reports = 0;
  for (const LogLine& line : Log::lines()) {
    reports += line.text == "AudioSource /Loop: cannot play while disabled or inactive" ? 1 : 0;
  }
  EXPECT_EQ(reports, 1u);

  // Nothing here has touched play-on-awake, so this also shows that it is on by default.
  object.setActive(true);
  EXPECT_TRUE(source.isPlaying());
  frames(20);
  source.setEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  // Must come before the source is enabled again, since enabling is the moment the flag is read.
  source.setPlayOnAwake(false);
  source.setEnabled(true);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ListenerInUseIsTheLastEnabled) {
  EXPECT_EQ(AudioListener::active(), nullptr);
  auto& first = scene_.createRoot("Camera").addComponent<AudioListener>();
  GameObject& second = scene_.createRoot("CutsceneCamera");
  auto& cutscene = second.addComponent<AudioListener>();
  EXPECT_EQ(AudioListener::active(), &cutscene);
  // With the newer listener inactive, the earlier one that is still enabled takes over again.
  second.setActive(false);
  EXPECT_EQ(AudioListener::active(), &first);
}

TEST(AudioClipCreate, RejectsValuesThatMakeNoClip) {
  Log::setEcho(false);
  Log::clear();
  // Three samples cannot be shared evenly between two channels. The next call fails on its zero
  // sample rate, so each gives one log line.
  EXPECT_EQ(AudioClip::create("odd", 44100, 2, std::vector<float>(3)), nullptr);
  EXPECT_EQ(AudioClip::create("still", 0, 1, std::vector<float>(3)), nullptr);
  EXPECT_EQ(Log::lines().size(), 2u);
  auto stereo = AudioClip::create("stereo", 100, 2, std::vector<float>(100));
  ASSERT_NE(stereo, nullptr);
  // 100 samples over 2 channels are 50 frames, and 50 frames at 100 Hz last 0.5 s.
  EXPECT_EQ(stereo->frameCount(), 50u);
  EXPECT_DOUBLE_EQ(stereo->length(), 0.5);
}

// A RIFF WAVE file; `extra` adds an odd-sized chunk before the data (padded, as writers do).
std::string wavBytes(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                     std::uint16_t bits, const std::vector<std::int16_t>& samples,
                     bool extra = false) {
  std::string out;
  // WAV numbers are little-endian, so the low byte goes first: 8000, or 0x1F40, is written as 40
  // 1F.
  auto u16 = [&](std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  // Samples are written as two bytes each whatever `bits` says, so an 8-bit header changes only
  // the description and not the data.
  const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  out += "RIFF";
  // Holds the place of the RIFF size, which is known only once everything has been added.
  u32(0);
  out += "WAVEfmt ";
  u32(16);
  u16(format);
  u16(channels);
  u32(rate);
  // Bytes per second, then bytes per frame: 8000 Hz with 2 channels of 16 bits gives 32000 and 4.
  u32(rate * channels * bits / 8);
  u16(static_cast<std::uint16_t>(channels * bits / 8));
  u16(bits);
  if (extra) {
    out += "LIST";
    // The size says 3 and leaves out the padding byte written after the text. A reader must skip 4
    // bytes to land on the next chunk.
    u32(3);
    out += "abc";
    out += '\0';
  }
  out += "data";
  u32(dataSize);
  for (std::int16_t s : samples) {
    u16(static_cast<std::uint16_t>(s));
  }
  // The RIFF size does not count the first 8 bytes, which are the tag and the size itself.
  const auto riffSize = static_cast<std::uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) {
    out[4 + static_cast<std::size_t>(i)] = static_cast<char>((riffSize >> (8 * i)) & 0xFF);
  }
  return out;
}

class AudioFilesTest : public support::DataFolderFixture {
 protected:
  AudioFilesTest() : support::DataFolderFixture("sounds", ".wav") {}
};

TEST_F(AudioFilesTest, ReadsSixteenBitPcmWav) {
  // Samples are scaled by 32768: 16384 becomes 0.5 and -32768 becomes -1. 32767 becomes about
  // 0.99997, which is why the last check has a tolerance.
  write("audio_files_beep", wavBytes(1, 2, 8000, 16, {0, 16384, -32768, 32767}, true));
  auto clip = AudioClip::load("audio_files_beep");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "audio_files_beep");
  EXPECT_EQ(clip->sampleRate(), 8000);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frameCount(), 2u);
  EXPECT_DOUBLE_EQ(clip->length(), 2.0 / 8000);
  ASSERT_EQ(clip->samples().size(), 4u);
  EXPECT_FLOAT_EQ(clip->samples()[0], 0);
  EXPECT_FLOAT_EQ(clip->samples()[1], 0.5f);
  EXPECT_FLOAT_EQ(clip->samples()[2], -1);
  EXPECT_NEAR(clip->samples()[3], 1, 1e-4);
  // Loading the name again must return the very same clip object and not an equal copy.
  EXPECT_EQ(AudioClip::load("audio_files_beep"), clip);
  EXPECT_TRUE(Log::lines().empty());
}

TEST_F(AudioFilesTest, BadWavFilesGiveOneLineAndNoClip) {
  std::string truncated = wavBytes(1, 1, 8000, 16, {1, 2, 3, 4});
  // The header still announces 8 bytes of data, but only 5 are left.
  truncated.resize(truncated.size() - 3);
  const std::pair<std::string, std::string> cases[] = {
      {"audio_bad_text", "this is not a sound"},
      {"audio_bad_float", wavBytes(3, 1, 8000, 16, {1, 2})},
      {"audio_bad_8bit", wavBytes(1, 1, 8000, 8, {1, 2})},
      {"audio_bad_truncated", truncated},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    write(name, bytes);
    Log::clear();
    EXPECT_EQ(AudioClip::load(name), nullptr);
    // The second load fails as well but must stay silent, since just one line is expected for both
    // calls.
    EXPECT_EQ(AudioClip::load(name), nullptr);
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_NE(Log::lines()[0].text.find("sound '" + name + "'"), std::string::npos);
  }
}

TEST_F(AudioFilesTest, ClipsMadeInCodeLoadByNameAndSceneFieldsFindThem) {
  auto tone = clipOf("audio_fields_tone", 0.25);
  // No file is written for this clip, so a later load can find it only through the name added
  // here.
  AudioClip::add(tone);
  EXPECT_EQ(AudioClip::load("audio_fields_tone"), tone);

  // The component classes must be registered before the registry can find AudioSource by name.
  registerAudioComponents();
  const ComponentClass* sourceClass = ComponentRegistry::instance().find("AudioSource");
  ASSERT_NE(sourceClass, nullptr);
  AudioSource& source =
      engine_.scenes().replaceWithEmpty("t").createRoot("Speaker").addComponent<AudioSource>();
  FieldReadContext context(folder_, nullptr);
  ASSERT_TRUE(sourceClass->findField("clip")->read(source, "audio_fields_tone", context));
  // 1.5 is accepted and limited to 1, so the read still succeeds.
  ASSERT_TRUE(sourceClass->findField("volume")->read(source, 1.5, context));
  ASSERT_TRUE(sourceClass->findField("rolloffMode")->read(source, "Linear", context));
  EXPECT_EQ(source.clip(), tone);
  EXPECT_FLOAT_EQ(source.volume(), 1);
  EXPECT_EQ(source.rolloffMode(), AudioRolloffMode::Linear);
  ASSERT_NE(sourceClass->findOperation("Play"), nullptr);
  sourceClass->findOperation("Play")->call(source, OperationArgument{});
  EXPECT_TRUE(source.isPlaying());

  // A missing sound fails the read and leaves its message in the context. Nothing goes to the log,
  // so the caller can decide how to report it.
  EXPECT_FALSE(sourceClass->findField("clip")->read(source, "audio_fields_none", context));
  EXPECT_NE(context.error().find("sound 'audio_fields_none'"), std::string::npos);
  EXPECT_TRUE(Log::lines().empty());
}

}  // namespace
}  // namespace engine
