/*
 * Exercises the sound side of the frontend on a running engine: a MusicHandler playing effect
 * clips through one AudioSource, and the components that request, scale or list sounds. The
 * fixture registers the components and opens an empty scene; a test adds its objects, often
 * beginning with player(), and steps frames so that their start-up work runs. Requests go straight
 * to PlaySound or arrive through playSound and OnEnableMusic. Results are read back from the
 * source's clip, voices and volume, or from the engine log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/game_requests.h"
#include "frontend/findmesounds.h"
#include "frontend/game_sounds.h"
#include "frontend/music_handler.h"
#include "frontend/on_enable_music.h"
#include "frontend/register_frontend.h"
#include "frontend/scenes_music_behave.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/settings_store.h"
#include "state/game_variables.h"

namespace game {
namespace {

// The order is the slot order of SceneMusics, since player() pushes the clips as listed. GameStart
// has index 5 here, the same slot the missing-clip message names in the last test.
constexpr std::string_view kEffects[] = {
    GameSounds::kPurchase,      GameSounds::kWarning,     GameSounds::kPopUpOpen,
    GameSounds::kPopUpClose,    GameSounds::kClick,       GameSounds::kGameStart,
    GameSounds::kChapterHopper, GameSounds::kLevelHopper, GameSounds::kReload};

class AudioComponentsTest : public ::testing::Test {
 protected:
  AudioComponentsTest() {
    engine::Log::setEcho(false);
    engine::Log::clear();
    engine::SettingsStore::setCurrent(&store_);
    registerFrontendComponents();
  }
  // The scenes are unloaded and their objects flushed while store_ is still the current settings
  // store. Only then is the global pointer cleared, so it never outlives the member it points to.
  ~AudioComponentsTest() override {
    engine_.scenes().unloadAll();
    engine_.lifecycle().flushDestroyed();
    engine::SettingsStore::setCurrent(nullptr);
  }

  void frame() { engine_.frame(1.0 / 60.0); }

  // A registered sound-effect player with the game's nine clips in their slots.
  MusicHandler& player() {
    engine::GameObject& object = scene_.createRoot("MusicHandler");
    auto& source = object.addComponent<engine::AudioSource>();
    source.setPlayOnAwake(false);
    auto& handler = object.addComponent<MusicHandler>();
    handler.MusicAudioScource = &source;
    for (std::string_view name : kEffects) {
      handler.SceneMusics.push_back(engine::AudioClip::load(name));
    }
    // Lets the handler start with its source and clips already in place; after this frame
    // playSound can reach it.
    frame();
    return handler;
  }

  engine::SettingsStore store_;
  engine::Engine engine_;
  // Must stay below engine_, because members are initialised in declaration order and this one
  // calls into the engine.
  engine::Scene& scene_ = engine_.scenes().replaceWithEmpty("audio");
};

TEST_F(AudioComponentsTest, EverySoundIsMadeAudibleAndWithinRange) {
  std::vector<std::string_view> names(std::begin(kEffects), std::end(kEffects));
  names.push_back(GameSounds::kMarchMusic);
  names.push_back(GameSounds::kPursuitMusic);
  for (std::string_view name : names) {
    const auto clip = engine::AudioClip::load(name);
    ASSERT_NE(clip, nullptr) << name;
    // Takes the largest absolute sample, so negative swings count too: samples 0.2 and -0.7 give a
    // peak of 0.7.
    float peak = 0;
    for (float s : clip->samples()) {
      peak = std::max(peak, std::abs(s));
    }
    EXPECT_GT(peak, 0.5f) << name;
    EXPECT_LE(peak, 1.0f) << name;
    const bool track = name.starts_with("music_");
    EXPECT_GE(clip->length(), track ? 10.0 : 0.04) << name;
    EXPECT_LE(clip->length(), track ? 30.0 : 1.5) << name;
  }
}

TEST_F(AudioComponentsTest, OnEnableMusicAsksForItsCuesEachTimeItIsEnabled) {
  MusicHandler& handler = player();
  engine::GameObject& screen = scene_.createRoot("Screen");
  // Inactive while the component is added and its flag is set, so that setActive(true) is what
  // enables it, with ChaptersMusic already true.
  screen.setActive(false);
  auto& cues = screen.addComponent<OnEnableMusic>();
  cues.ChaptersMusic = true;
  screen.setActive(true);
  EXPECT_EQ(handler.MusicAudioScource->clip()->name(), GameSounds::kChapterHopper);
  screen.setActive(false);
  cues.LevelMusic = true;
  screen.setActive(true);
  // Both asked for, in order: the level cue replaces the chapter cue from its start.
  EXPECT_EQ(handler.MusicAudioScource->clip()->name(), GameSounds::kLevelHopper);
  // A single voice shows that the replaced chapter cue is not still sounding under the level cue.
  EXPECT_EQ(handler.MusicAudioScource->voices().size(), 1u);
}

TEST_F(AudioComponentsTest, ScreensReachTheSurvivingPlayerAndNothingOnceItIsGone) {
  MusicHandler& survivor = player();
  engine::GameObject& copy = scene_.createRoot("MusicHandler (copy)");
  copy.addComponent<MusicHandler>();
  // A handle tests false once its object is destroyed, whereas the reference above would dangle.
  const engine::Handle<engine::GameObject> copyHandle = &copy;
  frame();
  ASSERT_FALSE(copyHandle) << "the copy removes itself";
  playSound("Click");
  EXPECT_EQ(survivor.MusicAudioScource->clip()->name(), GameSounds::kClick)
      << "the copy going does not unregister the survivor";

  engine::Destroy(survivor.gameObject());
  frame();
  engine::Log::clear();
  playSound("Warning");
  EXPECT_TRUE(engine::Log::lines().empty()) << "a request with no player is skipped";

  MusicHandler& next = player();
  playSound("Warning");
  EXPECT_EQ(next.MusicAudioScource->clip()->name(), GameSounds::kWarning);
}

TEST_F(AudioComponentsTest, SceneSourcesTakeTheMusicVolumeOnceAtStart) {
  // Has to be set before the first frame, when the sources take their volume. The change to 0.9
  // below comes after that and must leave them at 0.3.
  GameVariables::Music = 0.3f;
  engine::GameObject& ambience = scene_.createRoot("Ambience");
  auto& wind = ambience.addComponent<engine::AudioSource>();
  auto& birds = ambience.addComponent<engine::AudioSource>();
  auto& behave = ambience.addComponent<ScenesMusicBehave>();
  behave.TheseAudioSources = {&wind, &birds};
  frame();
  EXPECT_FLOAT_EQ(wind.volume(), 0.3f);
  EXPECT_FLOAT_EQ(birds.volume(), 0.3f);
  GameVariables::Music = 0.9f;
  frame();
  EXPECT_FLOAT_EQ(wind.volume(), 0.3f) << "later changes wait for the next scene";
}

TEST_F(AudioComponentsTest, FindmesoundsListsEverySourceOfTheLoadedScenes) {
  MusicHandler& handler = player();
  engine::GameObject& hidden = scene_.createRoot("Hidden");
  // A source on an inactive object must be listed as well, which makes two with the handler's own.
  hidden.setActive(false);
  auto& asleep = hidden.addComponent<engine::AudioSource>();
  engine::GameObject& finder = scene_.createRoot("Finder");
  auto& sounds = finder.addComponent<Findmesounds>();
  frame();
  std::vector<engine::AudioSource*> found;
  for (const auto& handle : sounds.TheseCulprits) {
    found.push_back(handle.get());
  }
  EXPECT_EQ(found.size(), 2u);
  EXPECT_NE(std::find(found.begin(), found.end(), handler.MusicAudioScource.get()), found.end())
      << "the surviving player is in the persistent scene";
  EXPECT_NE(std::find(found.begin(), found.end(), &asleep), found.end());
}

TEST_F(AudioComponentsTest, MissingClipsAndSourcesAreReportedNotPlayed) {
  MusicHandler& handler = player();
  // Leaves slots 0 to 3, so GameStart in slot 5 finds no clip.
  handler.SceneMusics.resize(4);
  handler.PlaySound("GameStart");
  EXPECT_TRUE(
      engine::Log::contains("MusicHandler: SceneMusics has no clip in slot 5 for \"GameStart\""));
  // Click's slot 4 went with the resize too, yet the line expected here is the one about the
  // source.
  handler.MusicAudioScource.reset();
  handler.PlaySound("Click");
  EXPECT_TRUE(engine::Log::contains("MusicHandler: no MusicAudioScource to play \"Click\" on"));
}

}  // namespace
}  // namespace game
