/*
 * Runs scripts against a real host on small fixture scenes and checks the result code, the exact
 * error text, the dumps and the state left in the game. Each call of the fixture's run() makes a
 * new runner on the current host, so scene, clock, log and preferences carry over between calls
 * until start() replaces the host. Preferences live in the save folder and survive even that.
 * Malformed scripts are rejected before their first line runs, while a failed expectation stops a
 * script in the middle and leaves the effects of earlier lines.
 */
#include "app/script_runner.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "support/demo_scene_link.h"
#include "support/temp_dir.h"

namespace app {
namespace {

// The runner on the fixture scenes of tests/app/fixtures/data:
//   0 Fixture: /Canvas with Title "Ready", Status "", buttons Go (sets Title to "Going" and
//              loads scene 1), Stay (sets Status to "clicked"), Locked (not interactable),
//              Hidden (inactive), Covered (under /Canvas/Overlay), slider Volume (0..10, whole
//              numbers), toggle Mute, and Plain (a Text only)
//   1 Second:  Title "Second", button Back (loads scene 0)
//   2 Broken:  a field of the wrong type
class ScriptRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before start(): the fixture scenes carry components such as DemoSceneLink, and the
    // host loads scene 0 as it starts.
    support::registerDemoComponents();
    start();
  }

  void start() {
    // The old host is destroyed before its successor is built, so two never share the save folder
    // or the engine's global state. The save folder itself is kept, which is how a test restarts
    // the game with its stored preferences.
    host_.reset();
    HostOptions options;
    options.dataDir = std::filesystem::path(COMMANDO_SOURCE_DIR) / "tests/app/fixtures/data";
    options.saveDir = save_.path();
    host_ = std::make_unique<GameHost>(options);
    engine::Log::setEcho(false);
  }

  int run(const std::string& script) {
    // Both streams are emptied first, so out_ and err_ hold the output of the latest run and can
    // be compared whole.
    out_.str("");
    err_.str("");
    ScriptRunner runner(*host_, out_, err_);
    return runner.run(script);
  }

  engine::GameObject& object(std::string_view path) {
    engine::GameObject* found = host_->scenes().findByPath(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  // The object has to hold a Text; callers use it for Title and Status.
  std::string text(std::string_view path) {
    return object(path).getComponent<engine::Text>()->text();
  }
  // Tests take the difference of two readings to learn how many frames a script ran.
  std::int64_t frameCount() { return host_->engine().clock().frameCount(); }

  support::TempDir save_;
  // Declared after save_, so the host is destroyed while its save folder still exists.
  std::unique_ptr<GameHost> host_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(ScriptRunnerTest, StartsOnSceneZeroAndClicksThroughScenes) {
  EXPECT_EQ(host_->scenes().activeBuildIndex(), 0) << "scene 0 is in place before the script";
  // A click acts at once, but the scene change it asks for waits for the next frame, hence the
  // unchanged scene right after the first click. After the way back the title is "Ready" and not
  // "Going", which shows that scene 0 was loaded afresh.
  EXPECT_EQ(run(R"(
    expect-scene 0
    expect-text /Canvas/Title "Ready"
    click /Canvas/Go               # sets the title at once, loads scene 1 next frame
    expect-text /Canvas/Title "Going"
    expect-scene 0
    frames 1
    expect-scene 1
    expect-text /Canvas/Title "Second"
    click /Canvas/Back
    until-scene 0 1
    expect-text /Canvas/Title "Ready"
    click /Canvas/Stay
    expect-text /Canvas/Status "clicked"
  )"),
            ScriptRunner::kPassed)
      << err_.str();
  // A script that passes writes nothing to the error stream.
  EXPECT_EQ(err_.str(), "");
}

// The error is the complete expected output without its final newline.
struct FailureCase {
  std::string script;
  std::string error;
};

TEST_F(ScriptRunnerTest, FailingLinesReportLineCommandExpectedAndFound) {
  const std::vector<FailureCase> cases{
      {"expect-scene 0\n\n# two\nexpect-text /Canvas/Title \"Nope\"  # wrong",
       "script:4: expect-text /Canvas/Title \"Nope\": expected the text \"Nope\", found "
       "\"Ready\""},
      {"expect-text /Canvas/Plain \"plain\"\nexpect-text /Canvas/Go \"x\"",
       "script:2: expect-text /Canvas/Go \"x\": expected a Text on /Canvas/Go, found only "
       "RectTransform, Image, Button, DemoSceneLink"},
      {"expect-active /Canvas/Title true\nexpect-active /Canvas/Hidden true",
       "script:2: expect-active /Canvas/Hidden true: expected /Canvas/Hidden to be active in the "
       "hierarchy, found it inactive"},
      {"expect-active /Canvas/Hidden false\nexpect-active /Canvas/Title false",
       "script:2: expect-active /Canvas/Title false: expected /Canvas/Title to be inactive in the "
       "hierarchy, found it active"},
      {"expect-interactable /Canvas/Locked false\nexpect-interactable /Canvas/Locked true",
       "script:2: expect-interactable /Canvas/Locked true: expected the Button of /Canvas/Locked "
       "to be interactable, found it not interactable"},
      {"expect-interactable /Canvas/Go true\nexpect-interactable /Canvas/Go false",
       "script:2: expect-interactable /Canvas/Go false: expected the Button of /Canvas/Go to be "
       "not interactable, found it interactable"},
      {"expect-interactable /Canvas/Plain true",
       "script:1: expect-interactable /Canvas/Plain true: expected a Button, Slider or Toggle on "
       "/Canvas/Plain, found only RectTransform, Text"},
      {"click /Canvas/Gone",
       "script:1: click /Canvas/Gone: expected an object at /Canvas/Gone, found none (/Canvas "
       "holds Title, Status, Go, Stay, Locked, Hidden, Covered, Overlay, Volume, Mute, Plain)"},
      {"click /Menu/Play",
       "script:1: click /Menu/Play: expected an object at /Menu/Play, found none (the scene's "
       "roots are /Canvas)"},
      {"click /Canvas/Hidden",
       "script:1: click /Canvas/Hidden: expected /Canvas/Hidden to be active, found it inactive"},
      {"click /Canvas/Plain",
       "script:1: click /Canvas/Plain: expected a Button on /Canvas/Plain, found only "
       "RectTransform, Text"},
      {"click /Canvas/Locked",
       "script:1: click /Canvas/Locked: expected the Button of /Canvas/Locked to be "
       "interactable, found it not interactable"},
      {"click /Canvas/Covered",
       "script:1: click /Canvas/Covered: expected a tap at (840, 360) to reach /Canvas/Covered, "
       "found the Image of /Canvas/Overlay on top"},
      {"expect-scene 1", "script:1: expect-scene 1: expected scene 1, found scene 0 \"Fixture\""},
      {"load-scene 3",
       "script:1: load-scene 3: expected a build index below 3 (the scenes in the build list), "
       "found 3"},
      {"load-scene 2",
       "script:1: load-scene 2: expected scene 2 to load, found scene 0 \"Fixture\" still in "
       "place: Scene file data/scenes/2_Broken.json: object /Canvas/Title: Text.fontSize: "
       "expected an integer, found the string \"big\""},
      {"until-scene 1 0.1",
       "script:1: until-scene 1 0.1: expected scene 1 within 0.1 s (6 frames), found scene 0 "
       "\"Fixture\" still in place"},
      {"slider /Canvas/Volume 11",
       "script:1: slider /Canvas/Volume 11: expected a value from 0 to 10 for /Canvas/Volume, "
       "found 11"},
      {"slider /Canvas/Volume 2.5",
       "script:1: slider /Canvas/Volume 2.5: expected a whole number for /Canvas/Volume (it "
       "takes whole numbers), found 2.5"},
      {"toggle /Canvas/Volume on",
       "script:1: toggle /Canvas/Volume on: expected a Toggle on /Canvas/Volume, found only "
       "RectTransform, Image, Slider"},
  };
  for (const FailureCase& c : cases) {
    // A new host for every case, so that no click or scene load of an earlier one is still in
    // effect.
    start();
    EXPECT_EQ(run(c.script), ScriptRunner::kFailed) << c.script;
    // The whole stream is compared, so a second message after the first would fail too.
    EXPECT_EQ(err_.str(), c.error + "\n") << c.script;
  }
}

TEST_F(ScriptRunnerTest, BadLinesFailBeforeAnythingRuns) {
  // Each bad line follows a valid "frames 5", which would advance the clock if lines were checked
  // as they came up. The number cases sit beyond their types: 3000000000 exceeds the largest
  // 32-bit integer, 2147483647, and 1e39 exceeds the largest float, about 3.4e38. The unclosed
  // quote shows the command name alone, because that line could not be split.
  const std::vector<FailureCase> cases{
      {"frames 5\nfram 3",
       "script:2: fram 3: expected a command (frames, seconds, until-scene, click, slider, "
       "toggle, expect-text, expect-active, expect-interactable, expect-scene, expect-pref, "
       "expect-log, expect-no-log, set-pref, delete-prefs, load-scene, dump-tree, dump-prefs, "
       "dump-log, call, expect-field, dump-object, expect-sound, expect-no-sound, expect-opened, "
       "hold, axis, expect-quit, close-ad, click-ad, expect-ad), found fram"},
      {"frames 5\nframes", "script:2: frames: expected 1 argument (frames N), found 0"},
      {"frames 5\nuntil-scene 1 2 3",
       "script:2: until-scene 1 2 3: expected 1 to 2 arguments (until-scene N [S]), found 3"},
      {"frames 5\ndump-tree now",
       "script:2: dump-tree now: expected 0 arguments (dump-tree), found 1"},
      {"frames 5\nframes -1",
       "script:2: frames -1: argument 1: expected a whole number from 0 up, found \"-1\" "
       "(frames N)"},
      {"frames 5\nseconds soon",
       "script:2: seconds soon: argument 1: expected a number of seconds from 0 up, found "
       "\"soon\" (seconds S)"},
      {"frames 5\nexpect-active /Canvas/Title yes",
       "script:2: expect-active /Canvas/Title yes: argument 2: expected true or false, found "
       "\"yes\" (expect-active PATH true|false)"},
      {"frames 5\ntoggle /Canvas/Mute true",
       "script:2: toggle /Canvas/Mute true: argument 2: expected on or off, found \"true\" "
       "(toggle PATH on|off)"},
      {"frames 5\nclick Canvas/Go",
       "script:2: click Canvas/Go: argument 1: expected an object path like /Root/Child, found "
       "\"Canvas/Go\" (click PATH)"},
      {"frames 5\nset-pref coins text 3",
       "script:2: set-pref coins text 3: argument 2: expected int or float, found \"text\" "
       "(set-pref KEY int|float VALUE)"},
      {"frames 5\nset-pref coins int 1.5",
       "script:2: set-pref coins int 1.5: argument 3: expected a 32-bit integer, found \"1.5\" "
       "(set-pref KEY int|float VALUE)"},
      {"frames 5\nset-pref coins int 3000000000",
       "script:2: set-pref coins int 3000000000: argument 3: expected a 32-bit integer, found "
       "\"3000000000\" (set-pref KEY int|float VALUE)"},
      {"frames 5\nset-pref volume float 1e39",
       "script:2: set-pref volume float 1e39: argument 3: expected a number within the range of "
       "a float, found \"1e39\" (set-pref KEY int|float VALUE)"},
      {"frames 5\nexpect-pref coins many",
       "script:2: expect-pref coins many: argument 2: expected a number, found \"many\" "
       "(expect-pref KEY VALUE)"},
      {"frames 5\nexpect-scene -1",
       "script:2: expect-scene -1: argument 1: expected a build index from 0 up, found \"-1\" "
       "(expect-scene N)"},
      {"frames 5\nexpect-text /Canvas/Title \"Ready",
       "script:2: expect-text: the quote opened at column 27 is not closed"},
  };
  for (const FailureCase& c : cases) {
    start();
    // Read after start(), so it comes from the clock of the host that will run this script.
    const std::int64_t before = frameCount();
    EXPECT_EQ(run(c.script), ScriptRunner::kFailed) << c.script;
    EXPECT_EQ(err_.str(), c.error + "\n") << c.script;
    EXPECT_EQ(frameCount(), before) << "the first line must not run: " << c.script;
  }
}

TEST_F(ScriptRunnerTest, RunStopsAtTheFailingLine) {
  // The first line takes effect, the second fails, and the third would set the title to "Going".
  // Nothing is rolled back: the status keeps "clicked" from the first line.
  EXPECT_EQ(run("click /Canvas/Stay\nexpect-scene 1\nclick /Canvas/Go"), ScriptRunner::kFailed);
  EXPECT_EQ(text("/Canvas/Status"), "clicked");
  EXPECT_EQ(text("/Canvas/Title"), "Ready") << "the line after the failure ran";
}

TEST_F(ScriptRunnerTest, ABlockedClickReachesNothingBeneath) {
  EXPECT_EQ(run("click /Canvas/Covered"), ScriptRunner::kFailed);
  // The click is delivered neither to the covered button nor to anything else that writes the
  // status.
  EXPECT_EQ(text("/Canvas/Status"), "");
  // With the overlay out of the way the same button answers, so the overlay alone was what stopped
  // the first click.
  object("/Canvas/Overlay").setActive(false);
  EXPECT_EQ(run("click /Canvas/Covered\nexpect-text /Canvas/Status \"covered\""),
            ScriptRunner::kPassed)
      << err_.str();
}

TEST_F(ScriptRunnerTest, ADisabledButtonIsNotClicked) {
  // Enabled and interactable are separate states with separate messages; the Locked button covers
  // the other one.
  object("/Canvas/Stay").getComponent<engine::Button>()->setEnabled(false);
  EXPECT_EQ(run("click /Canvas/Stay"), ScriptRunner::kFailed);
  EXPECT_EQ(err_.str(),
            "script:1: click /Canvas/Stay: expected the Button of /Canvas/Stay to be enabled, "
            "found it disabled\n");
  EXPECT_EQ(text("/Canvas/Status"), "");
}

TEST_F(ScriptRunnerTest, SliderAndToggleActLikeThePlayer) {
  // These references stay valid over the runs below because none of the scripts loads a scene.
  auto& volume = *object("/Canvas/Volume").getComponent<engine::Slider>();
  auto& mute = *object("/Canvas/Mute").getComponent<engine::Toggle>();
  // The status text proves that the slider's change reached its listener and that the value was
  // not merely stored.
  EXPECT_EQ(run("slider /Canvas/Volume 7\nexpect-text /Canvas/Status \"volume\""),
            ScriptRunner::kPassed)
      << err_.str();
  EXPECT_EQ(volume.value(), 7.0f);

  EXPECT_EQ(run("toggle /Canvas/Mute on\nexpect-text /Canvas/Status \"mute\""),
            ScriptRunner::kPassed)
      << err_.str();
  EXPECT_TRUE(mute.isOn());
  // Cleared so that a repeated notification would show: if turning on a toggle that is already on
  // fired its listener, "mute" would be back.
  object("/Canvas/Status").getComponent<engine::Text>()->setText("");
  EXPECT_EQ(run("toggle /Canvas/Mute on\nexpect-text /Canvas/Status \"\""), ScriptRunner::kPassed)
      << "a toggle already on stays on: " << err_.str();
  EXPECT_EQ(run("toggle /Canvas/Mute off"), ScriptRunner::kPassed) << err_.str();
  EXPECT_FALSE(mute.isOn());

  // A script is held to the player's limits: a toggle that cannot be used makes the line fail and
  // keeps its state.
  mute.setInteractable(false);
  EXPECT_EQ(run("toggle /Canvas/Mute on"), ScriptRunner::kFailed);
  EXPECT_FALSE(mute.isOn());
}

TEST_F(ScriptRunnerTest, PrefsAreSetCheckedDumpedAndDeleted) {
  // A key that was never set reads as 0, so the first expectation holds on an empty store.
  EXPECT_EQ(run(R"(
    expect-pref coins 0
    set-pref coins int 500
    set-pref volume float 0.25
    set-pref debt int -3
    expect-pref coins 500
    expect-pref volume 0.25
    expect-pref debt -3
    dump-prefs
  )"),
            ScriptRunner::kPassed)
      << err_.str();
  // Entries come out ordered by key, not in the order they were set: debt was set last but stands
  // between coins and volume.
  EXPECT_EQ(out_.str(), "coins int 500\ndebt int -3\nvolume float 0.25\n");

  // The messages name the stored type along with the value, and tell a missing key, which merely
  // reads as 0, from one that holds 0.
  const std::vector<FailureCase> cases{
      {"expect-pref coins 400",
       "script:1: expect-pref coins 400: expected \"coins\" to hold 400, found the int 500"},
      {"expect-pref volume 0.5",
       "script:1: expect-pref volume 0.5: expected \"volume\" to hold 0.5, found the float 0.25"},
      {"expect-pref missing 3",
       "script:1: expect-pref missing 3: expected \"missing\" to hold 3, found no such key (it "
       "reads 0)"},
  };
  // No restart here: these cases need the preferences set by the script above.
  for (const FailureCase& c : cases) {
    EXPECT_EQ(run(c.script), ScriptRunner::kFailed) << c.script;
    EXPECT_EQ(err_.str(), c.error + "\n");
  }

  // The new host can know the 500 only from the save folder, so this proves that the value was
  // stored.
  start();
  EXPECT_EQ(run("expect-pref coins 500\ndelete-prefs\nexpect-pref coins 0\ndump-prefs"),
            ScriptRunner::kPassed)
      << "values are kept in the save folder: " << err_.str();
  // After the deletion there is no entry left to dump, not even one with the value 0.
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(host_->store().file(), save_.path() / "prefs.db");
}

TEST_F(ScriptRunnerTest, APrefTheStoreRefusesFailsItsLine) {
  for (const char* line : {"set-pref coins int 500", "set-pref volume float 0.5", "delete-prefs"}) {
    SCOPED_TRACE(line);
    // Armed anew for each line, since every pass needs a write of its own to fail.
    host_->store().failWriteAfter(1);
    EXPECT_EQ(run(line), ScriptRunner::kFailed);
    EXPECT_NE(err_.str().find("script:1: "), std::string::npos) << err_.str();
    // The refusal has to surface as a failure of the script line itself; otherwise a script would
    // go on with a preference that was not kept.
    EXPECT_NE(err_.str().find("the settings store refused"), std::string::npos) << err_.str();
  }
  // The refused 500 left no trace, as coins still reads 0, and the store accepts writes again
  // afterwards.
  EXPECT_EQ(run("expect-pref coins 0\nset-pref coins int 500\nexpect-pref coins 500"),
            ScriptRunner::kPassed)
      << err_.str();
}

TEST_F(ScriptRunnerTest, LogExpectationsSeeTheLinesOfThisRun) {
  // Logged before the restart, so it belongs to the previous host; the script below expects it to
  // be gone.
  engine::Log::info("before the run");
  start();
  engine::Log::info("enemy spotted");
  // A log expectation compares the whole line: "enemy" is part of a logged line and still counts
  // as absent.
  EXPECT_EQ(run(R"(
    expect-log "enemy spotted"
    expect-no-log "before the run"
    expect-no-log "enemy"
  )"),
            ScriptRunner::kPassed)
      << err_.str();
  // The same text at another level. Levels play no part in the match, so the line is now found 2
  // times.
  engine::Log::warning("enemy spotted");
  const std::vector<FailureCase> cases{
      {R"(expect-no-log "enemy spotted")",
       "script:1: expect-no-log \"enemy spotted\": expected no log line \"enemy spotted\", "
       "found it 2 times"},
      {R"(expect-log "enemy")",
       "script:1: expect-log \"enemy\": expected a log line \"enemy\", found none among 2 lines "
       "(the nearest holds it: \"enemy spotted\")"},
  };
  for (const FailureCase& c : cases) {
    EXPECT_EQ(run(c.script), ScriptRunner::kFailed) << c.script;
    EXPECT_EQ(err_.str(), c.error + "\n");
  }
  EXPECT_EQ(run("dump-log"), ScriptRunner::kPassed);
  // Info lines are dumped bare and a warning gets its level in front, although expectations match
  // the text without it.
  EXPECT_EQ(out_.str(), "enemy spotted\nwarning: enemy spotted\n");
}

TEST_F(ScriptRunnerTest, SecondsCountGameTimeAndFramesWhileTimeStands) {
  engine::Clock& clock = host_->engine().clock();
  struct Case {
    float timeScale;
    std::string script;
    std::int64_t frames;
  };
  // While time runs, the frames are seconds / scale * 60: 1 s at half speed takes 120 and 0.5 s at
  // double speed takes 15. At scale 0 game time would never arrive, so frames are counted as at
  // normal speed: 2 s gives 120, and 0.01 s, which is 0.6 of a frame, is rounded up to 1. Zero
  // seconds run no frame.
  const std::vector<Case> cases{
      {1.0f, "seconds 1", 60},   {0.5f, "seconds 1", 120}, {0.0f, "seconds 2", 120},
      {0.0f, "seconds 0.01", 1}, {1.0f, "seconds 0", 0},   {2.0f, "seconds 0.5", 15},
  };
  for (const Case& c : cases) {
    clock.setTimeScale(c.timeScale);
    // All cases share one host, so both readings are taken again for each of them.
    const std::int64_t before = frameCount();
    const double timeBefore = clock.time();
    EXPECT_EQ(run(c.script), ScriptRunner::kPassed) << c.script;
    EXPECT_EQ(frameCount() - before, c.frames) << c.script << " at scale " << c.timeScale;
    if (c.timeScale == 0.0f) {
      // Exact equality is right here: at scale 0 the frames must not add to game time at all.
      EXPECT_EQ(clock.time(), timeBefore);
    }
  }
}

TEST_F(ScriptRunnerTest, UntilSceneWaitsAtMostItsTimeout) {
  std::int64_t before = frameCount();
  EXPECT_EQ(run("until-scene 1 0.5"), ScriptRunner::kFailed);
  // The full timeout is used before the line fails: 0.5 s at 60 frames per second.
  EXPECT_EQ(frameCount() - before, 30);

  before = frameCount();
  // The scene is checked before any frame runs; the timeout may be left out.
  EXPECT_EQ(run("until-scene 0"), ScriptRunner::kPassed) << "already there: no frames";
  EXPECT_EQ(frameCount(), before);

  before = frameCount();
  // A timeout of 0 checks once without running a frame, so the line fails while the load asked for
  // by the click is still pending.
  EXPECT_EQ(run("click /Canvas/Go\nuntil-scene 1 0"), ScriptRunner::kFailed);
  // The failed run did not cancel that load. The next run needs one frame to complete it, which
  // makes 1 frame for both runs together.
  EXPECT_EQ(run("until-scene 1 0.1\nexpect-text /Canvas/Title \"Second\""), ScriptRunner::kPassed)
      << err_.str();
  EXPECT_EQ(frameCount() - before, 1);
}

TEST_F(ScriptRunnerTest, LoadSceneIsInPlaceOnTheNextLine) {
  const std::int64_t before = frameCount();
  EXPECT_EQ(run("load-scene 1\nexpect-scene 1\nexpect-text /Canvas/Title \"Second\""),
            ScriptRunner::kPassed)
      << err_.str();
  // load-scene runs the one frame that the change needs, so the lines after it need no "frames 1"
  // of their own.
  EXPECT_EQ(frameCount() - before, 1);
}

TEST_F(ScriptRunnerTest, PersistentObjectsAreFoundAndDumped) {
  // Created in scene 0 and then made persistent, so after the load of scene 1 it can be found only
  // outside the active scene. Path lookups and the dump have to cover both places.
  engine::GameObject& keeper = host_->scenes().activeScene().createRoot("Keeper");
  keeper.addChild("Inner").setActive(false);
  engine::DontDestroyOnLoad(keeper);
  EXPECT_EQ(run("load-scene 1\nexpect-active /Keeper true\nexpect-active /Keeper/Inner false\n"
                "dump-tree"),
            ScriptRunner::kPassed)
      << err_.str();
  // The whole dump is compared. Persistent objects have a section of their own after the scene's,
  // and an object without components ends after its state.
  EXPECT_EQ(out_.str(),
            "scene 1 \"Second\"\n"
            "  /Canvas  active  Canvas\n"
            "  /Canvas/Title  active  RectTransform, Text \"Second\"\n"
            "  /Canvas/Back  active  RectTransform, Image, Button, DemoSceneLink\n"
            "persistent objects\n"
            "  /Keeper  active\n"
            "  /Keeper/Inner  inactive\n");
}

TEST_F(ScriptRunnerTest, DumpTreeShowsFlagsDisabledComponentsAndEscapedTexts) {
  object("/Canvas/Go").getComponent<engine::Button>()->setEnabled(false);
  // Deactivating the root makes its children inactive in the hierarchy while their own flags stay
  // on. The dump tells the two apart: /Canvas is "inactive", its children "inactive (parent)".
  object("/Canvas").setActive(false);
  // The quotes in this text must appear escaped in the dump, in the form a script would write
  // them.
  object("/Canvas/Title").getComponent<engine::Text>()->setText("say \"hi\"");
  EXPECT_EQ(run("dump-tree"), ScriptRunner::kPassed);
  const std::string dump = out_.str();
  // The searched strings include the newlines around them, so they match complete lines and not
  // the start of a longer path or component list.
  EXPECT_NE(dump.find("\n  /Canvas  inactive  Canvas\n"), std::string::npos) << dump;
  EXPECT_NE(
      dump.find("\n  /Canvas/Title  inactive (parent)  RectTransform, Text \"say \\\"hi\\\"\"\n"),
      std::string::npos)
      << dump;
  EXPECT_NE(dump.find("\n  /Canvas/Go  inactive (parent)  RectTransform, Image, Button (disabled), "
                      "DemoSceneLink\n"),
            std::string::npos)
      << dump;
  // The section heading is printed even when no object is persistent.
  EXPECT_NE(dump.find("persistent objects\n  (none)\n"), std::string::npos) << dump;
}

}  // namespace
}  // namespace app
