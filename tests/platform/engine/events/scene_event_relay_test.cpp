/*
 * Loads a small JSON scene and checks that SceneEventRelay components carry events to an Animator
 * elsewhere in it. An event starts from a timeline signal, a button click or a direct Raise, the
 * relay looks up its target and calls the named operation, and the animator shows the result in
 * its state after the next frame. The tests therefore run a frame between causing an event and
 * checking the state.
 */
#include "platform/engine/events/scene_event_relay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/animation/animation_system.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/register_animation.h"
#include "platform/engine/engine.h"
#include "platform/engine/events/register_events.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_file/json_scene_source.h"
#include "platform/engine/timeline/register_timeline.h"
#include "platform/engine/timeline/timeline_player.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/register_ui.h"
#include "support/data_folder_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;

// A gate scene: a timeline whose signal, and a button whose click, reach the gate's animator
// through relays; the guard's alarm listens to a button that is not there.
constexpr const char* kGateScene = R"({"name": "Gate", "objects": [
  {"name": "Gate", "components": [{"type": "Animator", "controller": "relay_gate"}]},
  {"name": "Intro", "components": [{"type": "TimelinePlayer", "asset": "relay_intro"}],
   "children": [
     {"name": "OpenOnSignal", "components": [{"type": "SceneEventRelay", "event": "Signal",
      "calls": [{"target": "/Gate", "component": "Animator", "operation": "SetBool",
                 "argument": "Open=true"}]}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Knock", "components": [{"type": "Image"}, {"type": "Button"},
      {"type": "SceneEventRelay", "event": "Click", "once": true,
       "calls": [{"target": "/Gate", "component": "Animator", "operation": "SetTrigger",
                  "argument": "Knock"}]}]},
    {"name": "Close", "components": [{"type": "Image"}, {"type": "Button"}]}]},
  {"name": "CloseOnClick", "components": [{"type": "SceneEventRelay", "event": "Click",
    "source": "/Canvas/Close",
    "calls": [{"target": "/Gate", "component": "Animator", "operation": "Play",
               "argument": "Closed"}]}]},
  {"name": "Alarm", "components": [{"type": "SceneEventRelay", "event": "Click"}]}]})";

// Writes the scene, animator and timeline files, loads scene 0 and runs one frame, so each test
// starts with a live scene.
class SceneEventRelayTest : public support::DataFolderFixture {
 protected:
  SceneEventRelayTest() : support::DataFolderFixture("scenes") {}

  void SetUp() override {
    // The base set-up must come first: it creates the folder the files below go into.
    support::DataFolderFixture::SetUp();
    // The scene file names its components by type, so all four groups must be registered before
    // loadScene.
    registerUiComponents();
    registerAnimationComponents();
    registerTimelineComponents();
    registerEventComponents();
    writeFile("scenes/0_Gate.json", kGateScene);
    // "any" lets Knock fire from every state. No transition leads back to Closed, so a gate found
    // there was either never moved or was put there by Play.
    writeFile("animators/relay_gate.json", R"({
      "parameters": [{"name": "Open", "type": "bool"}, {"name": "Knock", "type": "trigger"}],
      "states": [{"name": "Closed"}, {"name": "Opened"}, {"name": "Knocked"}],
      "transitions": [
        {"from": "Closed", "to": "Opened", "conditions": [{"parameter": "Open", "mode": "true"}]},
        {"from": "any", "to": "Knocked",
         "conditions": [{"parameter": "Knock", "mode": "trigger"}]}]})");
    // The signal at 0.5 s calls Raise on the relay, which in turn sets Open on the gate.
    writeFile("timelines/relay_intro.json", R"({"duration": 1, "tracks": [{"type": "signal",
      "object": "OpenOnSignal", "signals": [
        {"time": 0.5, "component": "SceneEventRelay", "operation": "Raise"}]}]})");
    installAnimationSystems(engine_);
    source_ = std::make_unique<JsonSceneSource>(folder_);
    // The scene manager is given a bare pointer, so source_ has to own the object while scenes are
    // loaded from it.
    engine_.scenes().setSource(source_.get());
    engine_.scenes().loadScene(0);
    engine_.frame(kFrame);
  }

  void writeFile(const std::string& relative, const std::string& text) {
    // Makes the sub-folder first, since opening a file for writing does not create missing
    // folders.
    fs::create_directories((folder_ / relative).parent_path());
    std::ofstream(folder_ / relative) << text;
  }
  GameObject& at(const std::string& path) {
    GameObject* object = engine_.scenes().activeScene().findByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine_.frame(kFrame);
    }
  }

  std::unique_ptr<JsonSceneSource> source_;
};

TEST_F(SceneEventRelayTest, ATimelineSignalReachesTheTargetThroughARelay) {
  Animator& gate = *at("/Gate").getComponent<Animator>();
  // Stops short of the signal at 0.5 s, so Open must still be false. The next 12 frames pass it.
  frames(20);  // t = 0.33
  EXPECT_FALSE(gate.getBool("Open"));
  frames(12);  // t = 0.53
  EXPECT_TRUE(gate.getBool("Open"));
  // The signal only sets the parameter. The animator needs a further frame to follow the
  // transition to Opened.
  frames(1);
  EXPECT_TRUE(gate.isInState("Opened"));
  EXPECT_TRUE(at("/Intro/OpenOnSignal").getComponent<SceneEventRelay>()->hasFired());
}

// The whole test lasts 8 frames, or 0.13 s, counting the one in SetUp. The signal at 0.5 s never
// comes, so Open stays false and cannot pull the gate out of Closed.
TEST_F(SceneEventRelayTest, ButtonClicksFireRelaysOnTheButtonOrWatchingIt) {
  Animator& gate = *at("/Gate").getComponent<Animator>();
  Button& knock = *at("/Canvas/Knock").getComponent<Button>();
  Button& close = *at("/Canvas/Close").getComponent<Button>();
  ASSERT_TRUE(knock.click());
  frames(1);
  EXPECT_TRUE(gate.isInState("Knocked"));

  // Fires once only.
  gate.play("Closed");
  frames(1);
  // The button still accepts the click. It is the relay, marked "once" in the scene, that no
  // longer passes it on.
  ASSERT_TRUE(knock.click());
  frames(1);
  EXPECT_TRUE(gate.isInState("Closed"));

  // The gate is moved away from Closed first, so finding it there again proves that the relay ran.
  gate.play("Knocked");
  frames(1);
  // This relay sits on another object and finds the button through its "source" path, while the
  // one on Knock uses the button beside it.
  ASSERT_TRUE(close.click());
  frames(1);
  EXPECT_TRUE(gate.isInState("Closed"));

  // A disabled relay lets the click pass.
  gate.play("Knocked");
  frames(1);
  at("/CloseOnClick").getComponent<SceneEventRelay>()->setEnabled(false);
  ASSERT_TRUE(close.click());
  frames(1);
  EXPECT_TRUE(gate.isInState("Knocked"));
}

// Alarm names no source, so the relay looks for a button on its own object and finds none. Loading
// and the first frame happen in SetUp, so the line is already logged.
TEST_F(SceneEventRelayTest, AClickRelayWithoutAButtonSaysSoOnce) {
  std::size_t lines = 0;
  for (const LogLine& line : Log::lines()) {
    if (line.text == "SceneEventRelay /Alarm: '/Alarm' has no Button to listen to") {
      ++lines;
    }
  }
  EXPECT_EQ(lines, 1u);
}

TEST_F(SceneEventRelayTest, RaiseFiresAnyRelayThatIsLive) {
  SceneEventRelay& relay = *at("/CloseOnClick").getComponent<SceneEventRelay>();
  Animator& gate = *at("/Gate").getComponent<Animator>();
  gate.play("Knocked");
  frames(1);
  // Looked up through the registry, the way a timeline signal names the operation, and not called
  // on the class directly.
  const Operation* raise =
      ComponentRegistry::instance().find("SceneEventRelay")->findOperation("Raise");
  ASSERT_NE(raise, nullptr);
  // An inactive object must ignore Raise, so the gate stays in Knocked.
  at("/CloseOnClick").setActive(false);
  raise->call(relay, OperationArgument{});
  frames(1);
  EXPECT_TRUE(gate.isInState("Knocked"));
  at("/CloseOnClick").setActive(true);
  // The relay is set to listen for Click, yet Raise fires it all the same once it is active.
  raise->call(relay, OperationArgument{});
  frames(1);
  EXPECT_TRUE(gate.isInState("Closed"));
}

}  // namespace
}  // namespace engine
