/*
 * Plays timelines given as JSON and checks what their tracks do to a scene: switching and moving
 * objects, calling operations, driving animators, sounds, fields and materials. Most tests parse a
 * timeline onto an inactive object, activate it to start playback and step the engine at 60 frames
 * a second. The first frame after activation shows time 0, so n frames bring the timeline to (n -
 * 1) / 60 s, and 31 frames mean 0.5 s. The rest check parse errors, loading by name and a cutscene
 * whose scene, animator, material and timeline are read from files.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/animation/animation_system.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/register_animation.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/audio/register_audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/material.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/scene_file/field_read_context.h"
#include "platform/engine/scene_file/json_scene_source.h"
#include "platform/engine/timeline/register_timeline.h"
#include "platform/engine/timeline/timeline_player.h"
#include "support/data_folder_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;

// Gives a count and not a yes or no, because several tests require that a problem is reported
// exactly once, however often the timeline plays or passes it.
std::size_t logLinesWith(std::string_view part) {
  std::size_t count = 0;
  for (const LogLine& line : Log::lines()) {
    count += line.text.find(part) != std::string::npos ? 1 : 0;
  }
  return count;
}

// Records the signals it receives, with the timeline time at which they came.
class SignalProbe final : public Component {
 public:
  ENGINE_CLASS(SignalProbe) { c.operation(ENGINE_MEMBER(Mark)).operation(ENGINE_MEMBER(Hide)); }
  void Mark(int value) {
    values.push_back(value);
    // -1 marks a probe with no player attached, since the timeline times in these tests are never
    // negative.
    times.push_back(player != nullptr ? player->time() : -1);
  }
  // When the probe sits on the timeline's own object, this ends playback from inside a signal.
  void Hide() { gameObject().setActive(false); }

  std::vector<int> values;
  std::vector<double> times;
  TimelinePlayer* player = nullptr;
};

// Fields a timeline's field tracks set: a text, a count and references.
class Board final : public Component {
 public:
  ENGINE_CLASS(Board) {
    c.field(ENGINE_MEMBER(caption))
        .field(ENGINE_MEMBER(count))
        .field(ENGINE_MEMBER(focus))
        .field(ENGINE_MEMBER(speaker));
  }
  std::string caption;
  int count = 0;
  Handle<GameObject> focus;
  Handle<AudioSource> speaker;
};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; a failed parse is
// reported and a null asset handed on. Text that is not JSON at all throws in json::parse before
// error is set.
std::shared_ptr<const TimelineAsset> timelineFrom(const std::string& text) {
  std::string error;
  auto asset = TimelineAsset::parse("cutscene", nlohmann::json::parse(text), error);
  EXPECT_NE(asset, nullptr) << error;
  return asset;
}

class TimelineTest : public ::testing::Test {
 protected:
  // Tracks name components, operations and fields as text, so the classes have to be registered
  // before a timeline is bound, which happens when it starts to play.
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
    installAnimationSystems(engine_);
    registerTimelineComponents();
    registerAudioComponents();
    ComponentRegistry::instance().add<SignalProbe, Board>();
  }

  // A timeline object, built inactive so that activating it plays the timeline from 0.
  TimelinePlayer& playerFor(const std::string& text) {
    timelineObject_.setActive(false);
    TimelinePlayer& player = timelineObject_.addComponent<TimelinePlayer>();
    player.setAsset(timelineFrom(text));
    return player;
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine_.frame(kFrame);
    }
  }

  Engine engine_;
  Scene& scene_ = engine_.scenes().replaceWithEmpty("t");
  GameObject& timelineObject_ = scene_.createRoot("Timeline");
};

TEST_F(TimelineTest, ActivationTracksFollowTheirIntervalsThenRevert) {
  GameObject& camera = timelineObject_.addChild("CutCam");
  GameObject& hud = scene_.createRoot("Hud");
  GameObject& extra = timelineObject_.addChild("Extra");
  camera.setActive(false);
  // A path with a leading slash starts at the scene's roots, and one without it starts at the
  // timeline object: CutCam is its child, Hud a root.
  TimelinePlayer& player = playerFor(R"({"duration": 2, "tracks": [
      {"type": "activation", "object": "CutCam", "intervals": [[0, 0.5], [1, 1.5]]},
      {"type": "activation", "object": "/Hud", "intervals": [[1.5, 2]]},
      {"type": "activation", "object": "Extra", "intervals": [[0, 1]], "postPlayback": "leaveAsIs"}]})");

  timelineObject_.setActive(true);
  EXPECT_TRUE(player.isPlaying());
  frames(1);
  EXPECT_TRUE(camera.activeSelf());
  // Hud was active before, but its interval has not begun, so the track holds it off.
  EXPECT_FALSE(hud.activeSelf());
  frames(30);  // t = 0.5
  // An interval's end is exclusive: at 0.5 the interval [0, 0.5] is already over.
  EXPECT_FALSE(camera.activeSelf());
  frames(40);  // t ~ 1.17
  EXPECT_TRUE(camera.activeSelf());
  EXPECT_FALSE(extra.activeSelf());
  frames(30);  // t ~ 1.67
  EXPECT_FALSE(camera.activeSelf());
  EXPECT_TRUE(hud.activeSelf());
  EXPECT_TRUE(player.isPlaying());

  // Brings the total to 121 frames, which is t = 2, the duration. Playback ends there, the time
  // goes back to 0, and tracks without leaveAsIs restore the state from before.
  frames(20);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.state(), PlayState::Stopped);
  EXPECT_EQ(player.time(), 0);
  EXPECT_FALSE(camera.activeSelf());  // as before the timeline played
  EXPECT_TRUE(hud.activeSelf());
  EXPECT_FALSE(extra.activeSelf());  // left as the timeline had it
}

TEST_F(TimelineTest, TransformTracksInterpolateBetweenKeys) {
  GameObject& jeep = scene_.createRoot("World").addChild("Jeep");
  playerFor(R"({"duration": 3, "tracks": [{"type": "transform", "object": "/World/Jeep", "keys": [
      {"time": 0, "position": [0, 0, 0], "rotation": [0, 0, 0]},
      {"time": 2, "position": [10, 0, -4], "rotation": [0, 90, 0]}]}]})");
  timelineObject_.setActive(true);
  frames(61);  // t = 1
  // At t = 1 playback is halfway between the keys at 0 and 2, so x is 10 / 2, z is -4 / 2 and the
  // angle is 90 / 2.
  EXPECT_NEAR(jeep.transform().localPosition().x, 5, 1e-3);
  EXPECT_NEAR(jeep.transform().localPosition().z, -2, 1e-3);
  EXPECT_NEAR(jeep.transform().localEulerAngles().y, 45, 1e-2);
  // 151 frames make t = 2.5: beyond the last key at 2 but before the end at 3, so the timeline is
  // still what sets the pose.
  frames(90);  // past the last key it holds
  EXPECT_NEAR(jeep.transform().localPosition().x, 10, 1e-4);
  EXPECT_NEAR(jeep.transform().localEulerAngles().y, 90, 1e-2);
}

TEST_F(TimelineTest, SignalsCallOperationsOnceWhenPlaybackReachesThem) {
  GameObject& target = timelineObject_.addChild("Target");
  SignalProbe& probe = target.addComponent<SignalProbe>();
  AudioSource& sound = target.addComponent<AudioSource>();
  // With this left on, the source could start by itself and the check of the Play signal would
  // prove nothing.
  sound.setPlayOnAwake(false);
  sound.setClip(AudioClip::create("boom", 100, 1, std::vector<float>(100)));
  TimelinePlayer& player = playerFor(R"({"duration": 2, "tracks": [{"type": "signal",
      "object": "Target", "signals": [
        {"time": 0, "component": "SignalProbe", "operation": "Mark", "argument": 1},
        {"time": 1, "component": "SignalProbe", "operation": "Mark", "argument": 2},
        {"time": 1, "component": "AudioSource", "operation": "Play"},
        {"time": 1.5, "component": "SignalProbe", "operation": "Missing"},
        {"time": 1.5, "component": "SignalProbe", "operation": "Mark", "argument": "three"},
        {"time": 2, "component": "SignalProbe", "operation": "Mark", "argument": 4}]}]})");
  probe.player = &player;

  timelineObject_.setActive(true);
  frames(1);
  EXPECT_EQ(probe.values, std::vector<int>{1});
  // 60 frames make t = 59 / 60, one frame before the signals at 1.
  frames(59);
  EXPECT_EQ(probe.values, std::vector<int>{1});
  EXPECT_FALSE(sound.isPlaying());
  // Two frames reach t = 61 / 60, which leaves room for rounding in the summed frame times. The
  // one-second clip has barely begun, so it must still be playing.
  frames(2);
  EXPECT_EQ(probe.values, (std::vector<int>{1, 2}));
  EXPECT_TRUE(sound.isPlaying());
  frames(60);
  EXPECT_EQ(probe.values, (std::vector<int>{1, 2, 4}));
  // A signal placed exactly at the duration still fires, and does so before stopping puts the time
  // back to 0. The probe therefore reads 2.
  EXPECT_DOUBLE_EQ(probe.times.back(), 2.0);
  EXPECT_FALSE(player.isPlaying());
  // Unbindable signals are reported once, when the timeline is bound, and skipped.
  EXPECT_EQ(logLinesWith("SignalProbe has no operation 'Missing'"), 1u);
  EXPECT_EQ(logLinesWith("SignalProbe.Mark takes an int, the signal gives a string"), 1u);
}

TEST_F(TimelineTest, SkippingToThreeSecondsBeforeTheEndPlaysThemThenStops) {
  GameObject& target = timelineObject_.addChild("Target");
  SignalProbe& probe = target.addComponent<SignalProbe>();
  GameObject& camera = timelineObject_.addChild("Camera");
  TimelinePlayer& player = playerFor(R"({"duration": 10, "tracks": [
      {"type": "activation", "object": "Camera", "intervals": [[0, 10]]},
      {"type": "signal", "object": "Target", "signals": [
        {"time": 5, "component": "SignalProbe", "operation": "Mark", "argument": 5},
        {"time": 7, "component": "SignalProbe", "operation": "Mark", "argument": 7},
        {"time": 9, "component": "SignalProbe", "operation": "Mark", "argument": 9}]}]})");
  probe.player = &player;
  timelineObject_.setActive(true);
  frames(60);

  // 10 - 3 gives 7, exactly the time of the second signal, so the test also settles whether a
  // signal at the target of a jump fires.
  player.setTime(player.duration() - 3);
  EXPECT_DOUBLE_EQ(player.time(), 7);
  frames(1);
  // The first frame after a jump shows the target time itself and does not advance, just like the
  // first frame of playback.
  EXPECT_DOUBLE_EQ(player.time(), 7);
  EXPECT_EQ(probe.values, std::vector<int>{7});  // the skipped signal at 5 does not fire
  // The 179th frame since the jump is at 7 + 178 / 60, about 9.97, so the timeline is still
  // running. The end at 10 comes two frames later.
  frames(178);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_TRUE(camera.activeSelf());
  EXPECT_EQ(probe.values, (std::vector<int>{7, 9}));
  frames(3);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_TRUE(camera.activeSelf());  // it was active before the timeline played
}

TEST_F(TimelineTest, TimeScaleZeroFreezesAndPauseHolds) {
  TimelinePlayer& player = playerFor(R"({"duration": 5})");
  timelineObject_.setActive(true);
  frames(31);
  EXPECT_NEAR(player.time(), 0.5, 1e-4);
  Time::setTimeScale(0);
  frames(100);
  EXPECT_NEAR(player.time(), 0.5, 1e-4);
  // A time scale of 0 stops the clock but not the playback, so the state stays playing. Pause,
  // below, changes the state itself.
  EXPECT_TRUE(player.isPlaying());
  Time::setTimeScale(1);
  player.Pause();
  EXPECT_EQ(player.state(), PlayState::Paused);
  EXPECT_FALSE(player.isPlaying());
  frames(30);
  EXPECT_NEAR(player.time(), 0.5, 1e-4);
  player.Play();
  // Resuming has no standing first frame as a fresh start has: 30 frames lead from 0.5 straight to
  // 1.0.
  frames(30);
  EXPECT_NEAR(player.time(), 1.0, 1e-4);
}

TEST_F(TimelineTest, DisablingStopsAndEnablingPlaysFromTheStart) {
  GameObject& camera = timelineObject_.addChild("Camera");
  camera.setActive(false);
  TimelinePlayer& player = playerFor(R"({"duration": 5, "tracks": [
      {"type": "activation", "object": "Camera", "intervals": [[0, 5]]}]})");
  timelineObject_.setActive(true);
  frames(60);
  EXPECT_TRUE(camera.activeSelf());

  timelineObject_.setActive(false);
  EXPECT_FALSE(player.isPlaying());
  // Disabling counts as stopping, so the camera returns to the inactive state it had before the
  // timeline played.
  EXPECT_FALSE(camera.activeSelf());
  timelineObject_.setActive(true);
  EXPECT_TRUE(player.isPlaying());
  frames(1);
  // The previous run had got almost to 1 s, so a 0 here shows a new start and not a resumed one.
  EXPECT_EQ(player.time(), 0);
  EXPECT_TRUE(camera.activeSelf());
}

TEST_F(TimelineTest, ASignalThatDeactivatesThePlayerEndsPlaybackCleanly) {
  GameObject& target = timelineObject_.addChild("Target");
  target.addComponent<SignalProbe>();
  GameObject& camera = timelineObject_.addChild("Camera");
  camera.setActive(false);
  // An empty object path means the timeline object itself, so the signal reaches the probe added
  // to it below and not the one on the child.
  TimelinePlayer& player = playerFor(R"({"duration": 5, "tracks": [
      {"type": "activation", "object": "Camera", "intervals": [[0, 5]]},
      {"type": "signal", "object": "", "signals": [
        {"time": 1, "component": "SignalProbe", "operation": "Hide"}]}]})");
  SignalProbe& own = timelineObject_.addComponent<SignalProbe>();
  own.player = &player;
  timelineObject_.setActive(true);
  // The signal at 1 comes in frame 61. It stops the player while that frame is still being played,
  // and the camera must be restored all the same.
  frames(70);
  EXPECT_FALSE(timelineObject_.activeSelf());
  EXPECT_FALSE(player.isPlaying());
  EXPECT_FALSE(camera.activeSelf());
}

TEST_F(TimelineTest, HoldKeepsTheLastFrameAndStaysPlaying) {
  GameObject& camera = timelineObject_.addChild("Camera");
  camera.setActive(false);
  TimelinePlayer& player = playerFor(R"({"duration": 1, "tracks": [
      {"type": "activation", "object": "Camera", "intervals": [[0.5, 1]]}]})");
  player.setWrapMode(TimelineWrapMode::Hold);
  timelineObject_.setActive(true);
  frames(120);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_DOUBLE_EQ(player.time(), 1);
  // At t = 1 the interval [0.5, 1] would be over by the exclusive end, yet an interval reaching
  // the timeline's end stays on while the last frame is held.
  EXPECT_TRUE(camera.activeSelf());
  player.Stop();
  // Holding only postpones the restoring of earlier states; Stop carries it out.
  EXPECT_FALSE(camera.activeSelf());
}

TEST_F(TimelineTest, MissingObjectsAreReportedOnceAndTheRestPlays) {
  GameObject& camera = timelineObject_.addChild("Camera");
  camera.setActive(false);
  TimelinePlayer& player = playerFor(R"({"duration": 1, "tracks": [
      {"type": "activation", "object": "Nowhere", "intervals": [[0, 1]]},
      {"type": "activation", "object": "Camera", "intervals": [[0, 1]]}]})");
  timelineObject_.setActive(true);
  frames(1);
  EXPECT_TRUE(camera.activeSelf());
  // Switching off and on starts a second playback, in which the missing object must not be
  // reported again.
  timelineObject_.setActive(false);
  timelineObject_.setActive(true);
  frames(1);
  EXPECT_EQ(logLinesWith("names a missing object 'Nowhere'"), 1u);
  EXPECT_TRUE(player.isPlaying());
}

TEST_F(TimelineTest, AnimatorParameterTracksEaseFloatsHoldIntsAndBoolsAndFireTriggersOnce) {
  GameObject& soldier = timelineObject_.addChild("Soldier");
  Animator& animator = soldier.addComponent<Animator>();
  TimelinePlayer& player = playerFor(R"({"duration": 2, "tracks": [
      {"type": "animatorParameter", "object": "Soldier", "parameter": "Speed",
       "parameterType": "float", "keys": [{"time": 0, "value": 0, "ease": "smoothStep"},
                                          {"time": 2, "value": 4}]},
      {"type": "animatorParameter", "object": "Soldier", "parameter": "AnimState",
       "parameterType": "int", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 2}]},
      {"type": "animatorParameter", "object": "Soldier", "parameter": "Aim",
       "parameterType": "bool", "keys": [{"time": 0.5, "value": true}, {"time": 1.5, "value": false}]},
      {"type": "animatorParameter", "object": "Soldier", "parameter": "Die",
       "parameterType": "trigger", "keys": [{"time": 1}, {"time": 1.8}]}]})");
  timelineObject_.setActive(true);
  frames(16);  // t = 0.25
  EXPECT_EQ(animator.getInteger("AnimState"), 1);
  // Aim's first key is at 0.5. Before it the track has nothing to write, and the parameter keeps
  // its own value.
  EXPECT_FALSE(animator.getBool("Aim"));
  frames(60);  // t = 1.25
  // At 1.25 of a span of 2 the progress is 0.625. The ease is taken from the key that starts the
  // span, and 4 is the distance between the two values.
  EXPECT_NEAR(animator.getFloat("Speed"), 4 * applyEase(Ease::SmoothStep, 0.625f), 1e-3);
  EXPECT_EQ(animator.getInteger("AnimState"), 2);
  EXPECT_TRUE(animator.getBool("Aim"));
  EXPECT_TRUE(animator.getBool("Die"));
  // A trigger stays set until something resets it, so it is cleared here to make the next firing
  // visible.
  animator.resetTrigger("Die");

  // Held values are written when playback passes into a key, so code may change them between.
  animator.setInteger("AnimState", 7);
  frames(15);  // t = 1.5
  EXPECT_EQ(animator.getInteger("AnimState"), 7);
  // The key at 1.5 has just been reached. Die must stay clear, because its key at 1 was already
  // used in this pass.
  EXPECT_FALSE(animator.getBool("Aim"));
  EXPECT_FALSE(animator.getBool("Die"));
  // 112 frames make t = 1.85, just past the second trigger key at 1.8.
  frames(21);  // t = 1.85
  EXPECT_TRUE(animator.getBool("Die"));
  animator.resetTrigger("Die");

  // A jump puts held values where they belong and skips the triggers it passes over.
  player.setTime(0.9);
  frames(1);
  // 0.9 lies in the span of the key at 0, so the value is 1: the jump overrides the 7 written by
  // code.
  EXPECT_EQ(animator.getInteger("AnimState"), 1);
  EXPECT_TRUE(animator.getBool("Aim"));
  player.setTime(1.9);
  frames(1);
  // The jump from 0.9 to 1.9 passes over the trigger keys at 1 and 1.8, and neither may fire.
  EXPECT_FALSE(animator.getBool("Die"));
  EXPECT_EQ(animator.getInteger("AnimState"), 2);
  player.setTime(0.5);
  // The first of these frames shows 0.5 and the last 0.5 + 39 / 60 = 1.15. The key at 1 is passed
  // by normal playback, so it fires again.
  frames(40);  // passes t = 1 again
  EXPECT_TRUE(animator.getBool("Die"));
}

TEST_F(TimelineTest, AudioTracksStartTheirClipsOnTimeFromWherePlaybackIsAndStopWithTheTimeline) {
  // The track finds its clip by name, so the clip has to be added under that name before playback
  // binds it.
  AudioClip::add(AudioClip::create("timeline_radio", 100, 1, std::vector<float>(200)));  // 2 s
  GameObject& radio = timelineObject_.addChild("Radio");
  AudioSource& source = radio.addComponent<AudioSource>();
  source.setPlayOnAwake(false);
  TimelinePlayer& player = playerFor(R"({"duration": 4, "tracks": [{"type": "audio",
      "object": "Radio", "clips": [{"time": 1, "clip": "timeline_radio", "volume": 0.5}]}]})");
  timelineObject_.setActive(true);
  frames(31);  // t = 0.5
  EXPECT_FALSE(source.isPlaying());
  frames(36);  // t = 1.1
  ASSERT_TRUE(source.isPlaying());
  EXPECT_EQ(source.clip()->name(), "timeline_radio");
  EXPECT_FLOAT_EQ(source.volume(), 0.5f);
  // At t = 1.1 the clip that began at 1 is 0.1 s in. The tolerance of 0.03 s allows for nearly two
  // frames.
  EXPECT_NEAR(source.time(), 0.1f, 0.03f);

  player.setTime(2.0);
  frames(1);
  // A jump into the middle of a clip moves the sound along: 2.0 - 1 is 1.0 s into it.
  EXPECT_NEAR(source.time(), 1.0f, 0.03f);
  player.setTime(3.5);  // past the clip's end: nothing restarts it
  frames(1);
  EXPECT_NEAR(source.time(), 1.03f, 0.03f);
  player.Stop();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(TimelineTest, FieldTracksSetRegisteredFieldsAndReportABadValueOnce) {
  GameObject& radio = timelineObject_.addChild("Radio");
  AudioSource& source = radio.addComponent<AudioSource>();
  source.setPlayOnAwake(false);
  // Two mistakes are built in: the last volume key holds text, and the second track names a field
  // that does not exist. Neither may disturb the good keys.
  playerFor(R"({"duration": 3, "tracks": [
      {"type": "field", "object": "Radio", "component": "AudioSource", "field": "volume",
       "keys": [{"time": 0, "value": 0.2}, {"time": 1, "value": 0.8}, {"time": 1.5, "value": "loud"}]},
      {"type": "field", "object": "Radio", "component": "AudioSource", "field": "loudness",
       "keys": [{"time": 0, "value": 1}]}]})");
  timelineObject_.setActive(true);
  frames(31);  // t = 0.5
  // Field values hold until the next key and are not blended: a quarter or half of the way to 0.8
  // would show here as more than 0.2.
  EXPECT_FLOAT_EQ(source.volume(), 0.2f);
  frames(42);  // t = 1.2
  EXPECT_FLOAT_EQ(source.volume(), 0.8f);
  frames(60);  // t = 2.2
  // The bad key at 1.5 has been passed, and the value of the last good key stands.
  EXPECT_FLOAT_EQ(source.volume(), 0.8f);
  EXPECT_EQ(logLinesWith("AudioSource has no field 'loudness'"), 1u);
  EXPECT_EQ(logLinesWith("AudioSource.volume: expected a number, found the string \"loud\""), 1u);
}

// Every key writes its own value, also when the timeline plays again and after another track's
// key failed, and references resolve from the timeline's scene.
TEST_F(TimelineTest, FieldTracksWriteEachKeyOnEveryPlay) {
  GameObject& sign = timelineObject_.addChild("Sign");
  Board& board = sign.addComponent<Board>();
  GameObject& left = scene_.createRoot("Left");
  GameObject& right = timelineObject_.addChild("Right");
  AudioSource& radio = right.addComponent<AudioSource>();
  radio.setPlayOnAwake(false);
  TimelinePlayer& player = playerFor(R"({"duration": 2, "tracks": [
      {"type": "field", "object": "Sign", "component": "Board", "field": "caption",
       "keys": [{"time": 0, "value": "Move out"}, {"time": 1, "value": "Hold the line"}]},
      {"type": "field", "object": "Sign", "component": "Board", "field": "count",
       "keys": [{"time": 0.5, "value": "many"}, {"time": 1.5, "value": 3}]},
      {"type": "field", "object": "Sign", "component": "Board", "field": "focus",
       "keys": [{"time": 0, "value": "/Left"}, {"time": 1, "value": "/Timeline/Right"}]},
      {"type": "field", "object": "Sign", "component": "Board", "field": "speaker",
       "keys": [{"time": 1, "value": "/Timeline/Right"}]}]})");
  for (int play = 0; play < 2; ++play) {
    // The fields are emptied before each play, so the second play passes only if the keys are
    // written anew.
    board.caption.clear();
    board.count = 0;
    board.focus = {};
    board.speaker = {};
    timelineObject_.setActive(true);
    frames(1);
    EXPECT_EQ(board.caption, "Move out");
    EXPECT_EQ(board.focus.get(), &left);
    // The speaker track has no key before 1, so the field is left empty until then.
    EXPECT_EQ(board.speaker.get(), nullptr);
    frames(60);  // t ~ 1
    EXPECT_EQ(board.caption, "Hold the line");
    EXPECT_EQ(board.count, 0);
    EXPECT_EQ(board.focus.get(), &right);
    // The same path gives an object for focus and that object's audio source for speaker,
    // according to the type of the field.
    EXPECT_EQ(board.speaker.get(), &radio);
    frames(35);  // t ~ 1.6
    // The key at 0.5 could not be read and left the count at 0; it must not keep the later key at
    // 1.5 from being written.
    EXPECT_EQ(board.count, 3);
    // The timeline has not reached its end at this point. Stopping and then deactivating lets the
    // activation in the next round begin again at 0.
    player.Stop();
    timelineObject_.setActive(false);
  }
  EXPECT_EQ(logLinesWith("Board.count: expected an integer, found the string \"many\""), 1u);
}

TEST(TimelineAssetParse, MalformedTimelinesNameTheMember) {
  // Each entry pairs a timeline with the start of its complaint, led by the path of the faulty
  // member. Apart from the fault the entries are kept small, so that the intended check is the one
  // that answers.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"tracks": []})", "duration: is missing"},
      {R"({"duration": -1})", "duration: must not be negative"},
      {R"({"duration": 1, "tracks": [{"type": "sound", "object": ""}]})",
       "tracks[0].type: must be activation, transform, signal, animatorState"},
      {R"({"duration": 1, "tracks": [{"type": "audio", "object": ""}]})",
       "tracks[0].clips: at least one entry is needed"},
      {R"({"duration": 1, "tracks": [{"type": "audio", "object": "", "clips": [
           {"time": 0, "clip": "a", "volume": 2}]}]})",
       "tracks[0].clips[0].volume: must be from 0 to 1"},
      {R"({"duration": 1, "tracks": [{"type": "animatorState", "object": "", "clips": [
           {"time": 1, "state": "Walk"}, {"time": 0.5, "state": "Run"}]}]})",
       "tracks[0].clips[1].time: entries must be in time order"},
      {R"({"duration": 1, "tracks": [{"type": "transform", "object": "", "keys": [
           {"time": 0, "rotation": [0, 0, 0], "ease": "bouncy"}]}]})",
       "tracks[0].keys[0].ease: must be linear, step, smoothStep, cubicIn, cubicOut or cubic"},
      {R"({"duration": 1, "tracks": [{"type": "animatorParameter", "object": "",
           "parameter": "Speed", "parameterType": "double", "keys": [{"time": 0, "value": 1}]}]})",
       "tracks[0].parameterType: must be float, int, bool or trigger"},
      {R"({"duration": 1, "tracks": [{"type": "animatorParameter", "object": "",
           "parameter": "AnimState", "parameterType": "int", "keys": [{"time": 0, "value": 1.5}]}]})",
       "tracks[0].keys[0].value: must be a whole number"},
      {R"({"duration": 1, "tracks": [{"type": "animatorParameter", "object": "",
           "parameter": "Die", "parameterType": "trigger", "keys": [{"time": 0, "value": true}]}]})",
       "tracks[0].keys[0].value: a trigger key takes no value"},
      {R"({"duration": 1, "tracks": [{"type": "materialColor", "keys": [{"time": 0, "color": [0, 0, 0]}]}]})",
       "tracks[0].material: is missing"},
      {R"({"duration": 1, "tracks": [{"type": "materialColor", "material": "Fade", "keys": [
           {"time": 0, "color": [0, 0, 2]}]}]})",
       "tracks[0].keys[0].color: must be \"#RRGGBB\""},
      {R"({"duration": 1, "tracks": [{"type": "field", "object": "", "component": "Light",
           "field": "intensity", "keys": [{"time": 0}]}]})",
       "tracks[0].keys[0].value: is missing"},
      {R"({"duration": 1, "tracks": [{"type": "activation", "object": "", "intervals": [[2, 1]]}]})",
       "tracks[0].intervals[0]: must be [start, end] with 0 <= start <= end"},
      {R"({"duration": 1, "tracks": [{"type": "transform", "object": "", "keys": [
           {"time": 0, "position": [0, 0, 0]}, {"time": 1, "rotation": [0, 0, 0]}]}]})",
       "tracks[0].keys[1]: every key of a track must give the same values as the first"},
      {R"({"duration": 1, "tracks": [{"type": "transform", "object": "", "keys": [
           {"time": 0, "position": [0, 0]}]}]})",
       "tracks[0].keys[0].position: must be three numbers"},
      {R"({"duration": 1, "tracks": [{"type": "signal", "object": "", "signals": [
           {"time": 0, "component": "A"}]}]})",
       "tracks[0].signals[0].operation: is missing"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_EQ(TimelineAsset::parse("bad", nlohmann::json::parse(text), error), nullptr);
    // Searches for a part of the message, since some expected texts stop early, such as the list
    // of track types.
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

class TimelineFilesTest : public support::DataFolderFixture {
 protected:
  TimelineFilesTest() : support::DataFolderFixture("timelines") {}
};

TEST_F(TimelineFilesTest, TimelinesLoadByNameAndSceneFieldsSetThePlayer) {
  write("timeline_files_intro", R"({"duration": 12.5})");
  write("timeline_files_broken", R"({"duration": "long"})");
  EXPECT_EQ(TimelineAsset::load("timeline_files_broken"), nullptr);
  // The second load fails just as the first did but must not log again, as the two counts of 1
  // below show.
  EXPECT_EQ(TimelineAsset::load("timeline_files_broken"), nullptr);
  EXPECT_EQ(logLinesWith("timeline 'timeline_files_broken'"), 1u);
  EXPECT_EQ(logLinesWith("duration: must be a number"), 1u);

  registerTimelineComponents();
  const ComponentClass* playerClass = ComponentRegistry::instance().find("TimelinePlayer");
  ASSERT_NE(playerClass, nullptr);
  GameObject& object = engine_.scenes().replaceWithEmpty("t").createRoot("Intro");
  // Inactive while its fields are set. Otherwise the player could act on its default settings
  // before playOnAwake has been turned off.
  object.setActive(false);
  auto& player = object.addComponent<TimelinePlayer>();
  FieldReadContext context(folder_, nullptr);
  // Goes through the registered field readers, as a scene file's values do: a timeline by its
  // name, an enum by the name of its value, a plain boolean.
  ASSERT_TRUE(playerClass->findField("asset")->read(player, "timeline_files_intro", context));
  ASSERT_TRUE(playerClass->findField("wrapMode")->read(player, "Hold", context));
  ASSERT_TRUE(playerClass->findField("playOnAwake")->read(player, false, context));
  EXPECT_DOUBLE_EQ(player.duration(), 12.5);
  EXPECT_EQ(player.wrapMode(), TimelineWrapMode::Hold);
  object.setActive(true);
  EXPECT_FALSE(player.isPlaying());
  // Called by name through the class, the way signals reach operations. The default argument
  // stands for none.
  playerClass->findOperation("Play")->call(player, OperationArgument{});
  EXPECT_TRUE(player.isPlaying());

  // Loop is not a wrap mode a scene may use, so the read must return false and leave a message in
  // the context.
  EXPECT_FALSE(playerClass->findField("wrapMode")->read(player, "Loop", context));
  EXPECT_FALSE(context.error().empty());
}

// A cutscene scene as the game ships them: a soldier with an animator, a door and a timeline that
// walks the soldier, makes it aim and die, swings the door and fades the screen.
class CutsceneSceneTest : public support::DataFolderFixture {
 protected:
  CutsceneSceneTest() : support::DataFolderFixture("scenes") {}

  void SetUp() override {
    // The base fixture has to run first, since the files below are written into the folder it
    // provides.
    support::DataFolderFixture::SetUp();
    registerTimelineComponents();
    registerAnimationComponents();
    writeFile("scenes/0_Cutscene.json", R"({"name": "Cutscene", "objects": [
      {"name": "Soldier", "components": [{"type": "Animator", "controller": "cutscene_soldier"}],
       "children": [{"name": "Body"}]},
      {"name": "Door"},
      {"name": "Intro", "components": [{"type": "TimelinePlayer", "asset": "cutscene_intro"}]}]})");
    // Walk moves Body by 1 along z in one second and then loops, so Body's position tells how far
    // into the state the animator is.
    writeFile("animators/cutscene_soldier.json", R"({"defaultState": "Idle", "states": [
      {"name": "Idle"},
      {"name": "Walk", "length": 1, "loop": true, "tracks": [{"path": "Body",
       "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]},
                                             {"time": 1, "value": [0, 0, 1]}]}]},
      {"name": "Aim", "length": 0.5},
      {"name": "Die", "length": 1}]})");
    writeFile("materials/CutsceneFade.json", R"({"color": [0, 0, 0, 0]})");
    // One fade key gives its colour as four numbers and the other as text with alpha, so both
    // notations are read on the way to one track.
    writeFile("timelines/cutscene_intro.json", R"({"duration": 3, "tracks": [
      {"type": "animatorState", "object": "/Soldier", "clips": [
        {"time": 0, "state": "Walk"}, {"time": 1.5, "state": "Aim"}, {"time": 2.5, "state": "Die"}]},
      {"type": "transform", "object": "/Door", "keys": [
        {"time": 0, "rotation": [0, 0, 0], "ease": "smoothStep"},
        {"time": 2, "rotation": [0, 270, 0]}]},
      {"type": "materialColor", "material": "CutsceneFade", "keys": [
        {"time": 0, "color": [0, 0, 0, 0], "ease": "cubic"},
        {"time": 3, "color": "#000000FF"}]}]})");
  }

  void writeFile(const std::string& relative, const std::string& text) {
    fs::create_directories((folder_ / relative).parent_path());
    std::ofstream(folder_ / relative) << text;
  }

  // Frames until the timeline is at `seconds`.
  void runTo(const TimelinePlayer& player, double seconds) {
    // The margin of 1e-6 keeps a rounding error in the summed frame times from costing an extra
    // frame. The playing check is needed to get out: a timeline that ends goes back to time 0, and
    // the time condition alone would then never be met.
    while (player.isPlaying() && player.time() < seconds - 1e-6) {
      engine_.frame(kFrame);
    }
  }
};

TEST_F(CutsceneSceneTest, AStateTrackASlerpedEasedRotationAndAFadePlayAtTheirTimes) {
  installAnimationSystems(engine_);
  JsonSceneSource source(folder_);
  engine_.scenes().setSource(&source);
  engine_.scenes().loadScene(0);
  engine_.frame(kFrame);
  Scene& scene = engine_.scenes().activeScene();
  auto* player = scene.findByPath("/Intro")->getComponent<TimelinePlayer>();
  auto* animator = scene.findByPath("/Soldier")->getComponent<Animator>();
  const Transform& door = scene.findByPath("/Door")->transform();
  const Transform& body = scene.findByPath("/Soldier/Body")->transform();
  std::string error;
  // This must be the very material that the track fades, not a second copy. A copy would keep the
  // alpha of 0 from its file and fail the checks below.
  const std::shared_ptr<Material> fade = Material::load("CutsceneFade", folder_, error);
  ASSERT_NE(fade, nullptr) << error;
  ASSERT_TRUE(player->isPlaying());

  // The door turns the short way, -90 degrees, not +270 as its Euler angles would.
  auto doorYaw = [](double time) {
    // The door's keys lie 2 s apart, so time / 2 is the progress between them. At 2.75 s that is
    // 1.375, and the check relies on the ease staying at its end value beyond 1.
    return -90.0f * applyEase(Ease::SmoothStep, static_cast<float>(time / 2));
  };
  auto fadeAlpha = [](double time) { return applyEase(Ease::Cubic, static_cast<float>(time / 3)); };
  struct Check {
    double time;
    const char* state;
  };
  // 1.5 is the exact start of Aim and must already show it. 2.0 checks that Aim is held between
  // two clips, and that the door arrives.
  for (const Check& c :
       {Check{0.75, "Walk"}, Check{1.5, "Aim"}, Check{2.0, "Aim"}, Check{2.75, "Die"}}) {
    SCOPED_TRACE(c.time);
    runTo(*player, c.time);
    EXPECT_TRUE(animator->isInState(c.state)) << animator->currentStateName();
    // Compares by the angle between rotations, because one pose can have several Euler angles.
    EXPECT_LT(Quaternion::Angle(door.localRotation(), Quaternion::Euler(0, doorYaw(c.time), 0)),
              0.05f);
    EXPECT_NEAR(fade->color().a, fadeAlpha(c.time), 1e-4);
  }
  // -90 and 270 degrees are the same pose, so the door does end where its last key says although
  // it turned the other way.
  EXPECT_LT(Quaternion::Angle(door.localRotation(), Quaternion::Euler(0, 270, 0)), 0.05f);

  // Skipping back into the walk plays it from where the walk would be by then.
  player->setTime(1.25);
  engine_.frame(kFrame);
  EXPECT_TRUE(animator->isInState("Walk"));
  // 1.25 s into a walk that loops each second is 0.25 s into its second round, hence z = 0.25. The
  // animator then advances by one frame in the same step.
  EXPECT_NEAR(body.localPosition().z, 0.25f + kFrame, 1e-3);
  EXPECT_NEAR(fade->color().a, fadeAlpha(1.25), 1e-4);

  runTo(*player, 3.0);
  engine_.frame(kFrame);
  EXPECT_FALSE(player->isPlaying());
  // The fade is left at its last colour when the timeline ends; it is not set back as activation
  // tracks are.
  EXPECT_FLOAT_EQ(fade->color().a, 1.0f);
  EXPECT_TRUE(animator->isInState("Die"));
  // Any warning or error logged during the whole run fails the test, so the files written above
  // must load without complaint.
  for (const LogLine& line : Log::lines()) {
    EXPECT_EQ(line.level, LogLevel::Info) << line.text;
  }
}

}  // namespace
}  // namespace engine
