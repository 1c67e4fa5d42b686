/*
 * Drives animator controllers, written as JSON text, through parsing, parameter changes,
 * transitions, blends and state effects, and compares the outcome with values worked out by hand.
 * Most tests take the same path: controllerFrom parses the text, an Animator on a new object
 * receives the controller, parameters are set, and frames() steps the engine by a fixed time so
 * that frame counts translate into state time. Complaints are looked for in the engine log or in
 * the error text that parse fills. The file tests write controllers into a data folder and load
 * them by name instead.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/animation/animation_system.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/register_animation.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/engine/scene_file/field_read_context.h"
#include "support/data_folder_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
// Sixty frames make one second, so 15 frames are 0.25 s and 30 are 0.5 s in the sums below.
constexpr double kFrame = 1.0 / 60.0;

// Counts lines, not occurrences: a line that holds the part twice adds one. Tests use it to show
// that a repeated mistake is logged only once.
std::size_t logLinesWith(std::string_view part) {
  std::size_t count = 0;
  for (const LogLine& line : Log::lines()) {
    count += line.text.find(part) != std::string::npos ? 1 : 0;
  }
  return count;
}

// Text that is not JSON at all makes nlohmann::json::parse throw, so error describes only mistakes
// in the controller itself. EXPECT lets the test run on, so a caller can receive null after a
// failure.
std::shared_ptr<const AnimatorController> controllerFrom(const std::string& text) {
  std::string error;
  auto controller = AnimatorController::parse("test", nlohmann::json::parse(text), error);
  EXPECT_NE(controller, nullptr) << error;
  return controller;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
    // Animators are advanced by systems installed in this engine, so this has to come before the
    // first call to frames().
    installAnimationSystems(engine_);
  }

  // The scene owns the object, so the returned reference is good only until that object is
  // destroyed. No frame is run here; the caller decides when time starts.
  Animator& animatorOn(std::string name, std::shared_ptr<const AnimatorController> controller) {
    GameObject& object = scene_.createRoot(std::move(name));
    Animator& animator = object.addComponent<Animator>();
    animator.setController(std::move(controller));
    return animator;
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine_.frame(kFrame);
    }
  }

  Engine engine_;
  Scene& scene_ = engine_.scenes().replaceWithEmpty("t");
};

// With no controller there are no declared parameters to check against, so values of each kind are
// simply kept and nothing is logged. Names and ids must reach the same value, which is why the
// reads below use the other form from the writes in several places.
TEST_F(AnimatorTest, WithoutControllerStoresEveryKindByNameAndId) {
  GameObject& object = scene_.createRoot("Flash");
  Animator& animator = object.addComponent<Animator>();
  const int trigger = Animator::parameterId("thisTrigger");
  EXPECT_EQ(trigger, Animator::parameterId("thisTrigger"));
  EXPECT_NE(trigger, Animator::parameterId("Blend"));

  // Parameters that were never set read as false and 0.
  EXPECT_FALSE(animator.getBool(trigger));
  EXPECT_EQ(animator.getInteger("AnimState"), 0);
  animator.setBool(trigger, true);
  animator.setInteger("AnimState", 3);
  animator.setFloat("Blend", 1.25f);
  animator.setTrigger("Attack");
  frames(2);

  EXPECT_TRUE(animator.getBool("thisTrigger"));
  EXPECT_EQ(animator.getInteger(Animator::parameterId("AnimState")), 3);
  EXPECT_FLOAT_EQ(animator.getFloat("Blend"), 1.25f);
  // There is no transition to consume the trigger, so it still reads as set after two frames,
  // until resetTrigger clears it.
  EXPECT_TRUE(animator.getBool("Attack"));
  animator.resetTrigger("Attack");
  EXPECT_FALSE(animator.getBool("Attack"));
  EXPECT_EQ(animator.currentStateName(), "");
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 0);
  EXPECT_TRUE(Log::lines().empty());
}

// One row of the condition test. The two JSON pieces are placed in a controller with states Idle
// and Target, set runs once Idle has been entered, and moves tells whether the next frame must
// reach Target.
struct ConditionCase {
  const char* label;
  const char* parameter;  // JSON of the one parameter
  const char* condition;  // JSON of the one condition
  std::function<void(Animator&)> set;
  bool moves;
};

TEST_F(AnimatorTest, TransitionsTestEachKindOfCondition) {
  // Rows sit on both sides of a limit: greater than 2 passes at 3 and fails at 2, so the
  // comparison is strict. The "less" rows and the "bool false" row carry a default that keeps the
  // condition false at first; without the default of 5, an int would start at 0, already below 2,
  // and could leave Idle before set runs.
  const ConditionCase cases[] = {
      {"bool true, set", R"({"name": "p", "type": "bool"})",
       R"({"parameter": "p", "mode": "true"})", [](Animator& a) { a.setBool("p", true); }, true},
      {"bool true, unset", R"({"name": "p", "type": "bool"})",
       R"({"parameter": "p", "mode": "true"})", [](Animator&) {}, false},
      {"bool false", R"({"name": "p", "type": "bool", "default": true})",
       R"({"parameter": "p", "mode": "false"})", [](Animator& a) { a.setBool("p", false); }, true},
      {"int equals", R"({"name": "p", "type": "int"})",
       R"({"parameter": "p", "mode": "equals", "value": 3})",
       [](Animator& a) { a.setInteger("p", 3); }, true},
      {"int equals, other value", R"({"name": "p", "type": "int"})",
       R"({"parameter": "p", "mode": "equals", "value": 3})",
       [](Animator& a) { a.setInteger("p", 2); }, false},
      {"int notEquals", R"({"name": "p", "type": "int"})",
       R"({"parameter": "p", "mode": "notEquals", "value": 0})",
       [](Animator& a) { a.setInteger("p", 1); }, true},
      {"int notEquals, default", R"({"name": "p", "type": "int"})",
       R"({"parameter": "p", "mode": "notEquals", "value": 0})", [](Animator&) {}, false},
      {"int greater", R"({"name": "p", "type": "int"})",
       R"({"parameter": "p", "mode": "greater", "value": 2})",
       [](Animator& a) { a.setInteger("p", 3); }, true},
      {"int greater, equal", R"({"name": "p", "type": "int"})",
       R"({"parameter": "p", "mode": "greater", "value": 2})",
       [](Animator& a) { a.setInteger("p", 2); }, false},
      {"int less", R"({"name": "p", "type": "int", "default": 5})",
       R"({"parameter": "p", "mode": "less", "value": 2})",
       [](Animator& a) { a.setInteger("p", 1); }, true},
      {"float greater", R"({"name": "p", "type": "float"})",
       R"({"parameter": "p", "mode": "greater", "value": 0.5})",
       [](Animator& a) { a.setFloat("p", 0.6f); }, true},
      {"float greater, equal", R"({"name": "p", "type": "float"})",
       R"({"parameter": "p", "mode": "greater", "value": 0.5})",
       [](Animator& a) { a.setFloat("p", 0.5f); }, false},
      {"float less", R"({"name": "p", "type": "float", "default": 1})",
       R"({"parameter": "p", "mode": "less", "value": 0.5})",
       [](Animator& a) { a.setFloat("p", 0.4f); }, true},
      {"trigger", R"({"name": "p", "type": "trigger"})", R"({"parameter": "p", "mode": "trigger"})",
       [](Animator& a) { a.setTrigger("p"); }, true},
      {"trigger, not set", R"({"name": "p", "type": "trigger"})",
       R"({"parameter": "p", "mode": "trigger"})", [](Animator&) {}, false},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.label);
    auto controller = controllerFrom(std::string(R"({"parameters": [)") + c.parameter +
                                     R"(], "states": [{"name": "Idle"}, {"name": "Target"}],
        "transitions": [{"from": "Idle", "to": "Target", "conditions": [)" +
                                     c.condition + "]}]}");
    Animator& animator = animatorOn(c.label, controller);
    frames(1);
    // Shows that the condition did not hold before set was applied, so a later move to Target can
    // only come from the new value.
    ASSERT_TRUE(animator.isInState("Idle"));
    c.set(animator);
    frames(1);
    // Both outcomes are checked against the same expression, so a row with moves false fails if
    // the transition is taken anyway.
    EXPECT_EQ(animator.isInState("Target"), c.moves);
  }
}

TEST_F(AnimatorTest, TriggersAreConsumedOnlyByTheTransitionThatUsesThem) {
  auto controller = controllerFrom(R"({
    "parameters": [{"name": "Attack", "type": "trigger"}, {"name": "AnimState", "type": "int"}],
    "states": [{"name": "Idle"}, {"name": "Shoot", "length": 0.5}, {"name": "Walk", "loop": true}],
    "transitions": [
      {"from": "any", "to": "Shoot", "conditions": [{"parameter": "Attack", "mode": "trigger"}]},
      {"from": "Shoot", "to": "Idle", "exitTime": 1},
      {"from": "Idle", "to": "Walk",
       "conditions": [{"parameter": "AnimState", "mode": "equals", "value": 1}]}]})");
  Animator& animator = animatorOn("Soldier", controller);
  const int attack = Animator::parameterId("Attack");

  animator.setTrigger(attack);
  // Setting a trigger twice does not queue two uses: after the one transition it reads false.
  animator.setTrigger(attack);
  frames(1);
  EXPECT_TRUE(animator.isInState("Shoot"));
  EXPECT_FALSE(animator.getBool(attack));

  // While in Shoot the any-state transition may not re-enter it, so the trigger waits.
  animator.setTrigger(attack);
  // Ten frames are about 0.17 s, well inside Shoot's 0.5 s.
  frames(10);
  EXPECT_TRUE(animator.isInState("Shoot"));
  EXPECT_TRUE(animator.getBool(attack));
  // Makes 35 frames since Shoot was entered, about 0.58 s, so its exit time at 30 frames has
  // passed.
  frames(25);
  // Shoot ended, Idle was entered and the waiting trigger sent it straight back.
  EXPECT_TRUE(animator.isInState("Shoot"));
  EXPECT_FALSE(animator.getBool(attack));

  // No trigger is waiting this time, so when the second run of Shoot ends the animator stays in
  // Idle.
  frames(35);
  EXPECT_TRUE(animator.isInState("Idle"));
  animator.setInteger("AnimState", 1);
  frames(1);
  EXPECT_TRUE(animator.isInState("Walk"));
}

TEST_F(AnimatorTest, NormalisedTimeCountsPastOneAndFollowsSpeeds) {
  auto controller = controllerFrom(R"({
    "states": [{"name": "Run", "length": 2, "loop": true},
               {"name": "Fast", "length": 1, "speed": 2}]})");
  Animator& run = animatorOn("Runner", controller);
  // 180 frames are 3 s, and 3 s over a length of 2 gives 1.5 cycles. The count is not wrapped back
  // to 0 when the loop restarts.
  frames(180);
  EXPECT_TRUE(run.isInState("Run"));
  EXPECT_NEAR(run.normalizedTime(), 1.5f, 1e-3f);
  EXPECT_NEAR(run.stateTime(), 3.0f, 2e-3f);

  Animator& fast = animatorOn("Sprinter", controller);
  // Run is the default state as the first one listed, so Fast has to be entered by name. The
  // controller is shared with the other animator, but state, time and speed belong to each
  // Animator.
  fast.play("Fast");
  fast.setSpeed(1.5f);
  frames(60);
  // 1 s at state speed 2 and animator speed 1.5 on a 1 s clip; non-looping states count on too.
  EXPECT_NEAR(fast.normalizedTime(), 3.0f, 5e-3f);
}

TEST_F(AnimatorTest, ExitTimesWaitForTheirPointInTheState) {
  auto controller = controllerFrom(R"({
    "parameters": [{"name": "go", "type": "bool"}],
    "states": [{"name": "Once", "length": 0.5}, {"name": "Next"},
               {"name": "Loop", "loop": true}, {"name": "After"}],
    "transitions": [
      {"from": "Once", "to": "Next", "exitTime": 1},
      {"from": "Loop", "to": "After", "exitTime": 0.5,
       "conditions": [{"parameter": "go", "mode": "true"}]}]})");
  Animator& once = animatorOn("Once", controller);
  // 28 frames are about 0.47 s, just short of the end at 0.5 s; the three after them reach about
  // 0.52 s and let the transition through.
  frames(28);
  EXPECT_TRUE(once.isInState("Once"));
  frames(3);
  EXPECT_TRUE(once.isInState("Next"));

  // On a looping state an exit time below 1 recurs each loop: set after the first half-way point,
  // the condition is only taken at the next one.
  Animator& loop = animatorOn("Loop", controller);
  loop.play("Loop");
  // Loop gives no length and lasts 1 s. These 42 frames reach 0.7, past the first exit point at
  // 0.5; the next 42 reach 1.4, still short of 1.5; eight more reach about 1.53, and only then is
  // the transition taken.
  frames(42);
  loop.setBool("go", true);
  frames(42);
  EXPECT_TRUE(loop.isInState("Loop"));
  EXPECT_NEAR(loop.normalizedTime(), 1.4f, 1e-3f);
  frames(8);
  EXPECT_TRUE(loop.isInState("After"));
}

TEST_F(AnimatorTest, StateEffectsSwitchChildrenAndMoveThemOverTheStateTime) {
  // Paths start at the animator's own object: "Body/Hint" is a grandchild, and the empty path in
  // Close is the panel itself. Open hides the hint and Close shows it, so the hint tells which
  // state's effects were applied last.
  auto controller = controllerFrom(R"({
    "parameters": [{"name": "set", "type": "bool"}],
    "states": [
      {"name": "Open", "length": 0.5, "activate": ["Body"], "deactivate": ["Body/Hint"],
       "tracks": [{"path": "Body", "property": "localScale",
                   "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [1, 1, 1]}]}]},
      {"name": "Close", "length": 0.5, "activate": ["Body/Hint"],
       "tracks": [{"path": "Body", "property": "localScale",
                   "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [0, 0, 0]}]},
                  {"path": "", "property": "localPosition",
                   "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, -10, 0]}]}]}],
    "transitions": [{"from": "Open", "to": "Close",
                     "conditions": [{"parameter": "set", "mode": "true"}]}]})");
  GameObject& panel = scene_.createRoot("SettingsPanel");
  GameObject& body = panel.addChild("Body");
  GameObject& hint = body.addChild("Hint");
  // Body starts inactive so that only Open's effect can switch it on. The panel stays inactive
  // until its controller is set, which makes setActive(true) the start of the animation.
  body.setActive(false);
  panel.setActive(false);
  Animator& animator = panel.addComponent<Animator>();
  animator.setController(controller);

  panel.setActive(true);
  // 0.25 s is half way between the keys at 0 and 0.5 s, so the scale has gone from 0 to 0.5.
  frames(15);
  EXPECT_TRUE(body.activeSelf());
  EXPECT_FALSE(hint.activeSelf());
  EXPECT_NEAR(body.transform().localScale().x, 0.5f, 1e-3f);
  frames(60);
  // The last key's value is held once the track has run out, with no rounding left over, so plain
  // equality works here.
  EXPECT_EQ(body.transform().localScale(), Vector3(1, 1, 1));

  animator.setBool("set", true);
  // The frame that takes the transition adds no time to Close. The 15 frames that follow are
  // therefore exactly half its track: scale 0.5 on the way down and y at -5 on the way to -10.
  frames(1);
  EXPECT_TRUE(animator.isInState("Close"));
  EXPECT_TRUE(hint.activeSelf());
  frames(15);
  EXPECT_NEAR(body.transform().localScale().y, 0.5f, 1e-3f);
  EXPECT_NEAR(panel.transform().localPosition().y, -5.0f, 1e-2f);

  // Showing the panel again starts it over: default state and default parameter values.
  panel.setActive(false);
  panel.setActive(true);
  // The parameter is back at its default before any frame has run. The state and its effects are
  // looked at one frame later; a parameter still true would have led back to Close.
  EXPECT_FALSE(animator.getBool("set"));
  frames(1);
  EXPECT_TRUE(animator.isInState("Open"));
  EXPECT_FALSE(hint.activeSelf());
}

TEST_F(AnimatorTest, KeepStateOnDisableResumesWhereItWas) {
  auto controller = controllerFrom(R"({
    "parameters": [{"name": "go", "type": "bool"}],
    "states": [{"name": "A"}, {"name": "B", "loop": true}],
    "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "go", "mode": "true"}]}]})");
  Animator& animator = animatorOn("Kept", controller);
  // This flag makes the difference from the panel above, which started over after being switched
  // off and on.
  animator.setKeepStateOnDisable(true);
  animator.setBool("go", true);
  // The first of these frames moves from A to B and the other 29 add time to B. The disabled
  // stretch adds nothing, and the one frame after it brings the total to 30 frames, or 0.5 s.
  frames(30);
  animator.setEnabled(false);
  frames(30);
  animator.setEnabled(true);
  frames(1);
  EXPECT_TRUE(animator.isInState("B"));
  EXPECT_TRUE(animator.getBool("go"));
  EXPECT_NEAR(animator.stateTime(), 30 * kFrame, 1e-3);
}

TEST_F(AnimatorTest, UpdateModeChoosesScaledOrUnscaledTime) {
  auto controller = controllerFrom(R"({"states": [{"name": "Idle", "loop": true}]})");
  Animator& game = animatorOn("Game", controller);
  Animator& menu = animatorOn("Menu", controller);
  menu.setUpdateMode(AnimatorUpdateMode::UnscaledTime);
  // A scale of 0 stops scaled time, so the first animator stays at 0 while the one on unscaled
  // time counts 30 frames as 0.5 s.
  Time::setTimeScale(0);
  frames(30);
  EXPECT_FLOAT_EQ(game.stateTime(), 0);
  EXPECT_NEAR(menu.stateTime(), 0.5f, 1e-3f);
}

TEST_F(AnimatorTest, UnknownAndMistypedParametersAreReportedOnceAndKept) {
  auto controller = controllerFrom(
      R"({"parameters": [{"name": "AnimState", "type": "int"}], "states": [{"name": "Idle"}]})");
  Animator& animator = animatorOn("Soldier", controller);

  animator.setFloat("Speed", 2.5f);
  // The second write must add no further log line, yet its value must still replace the first.
  animator.setFloat("Speed", 3.5f);
  EXPECT_FLOAT_EQ(animator.getFloat("Speed"), 3.5f);
  EXPECT_EQ(logLinesWith("has no parameter 'Speed'"), 1u);

  animator.setFloat("AnimState", 2.9f);
  animator.setFloat("AnimState", 1.9f);
  // The mistyped value is converted to the declared int by dropping the fraction: 1.9 reads back
  // as 1, not 2.
  EXPECT_EQ(animator.getInteger("AnimState"), 1);
  EXPECT_EQ(logLinesWith("parameter 'AnimState' is a int but is used as a float"), 1u);

  animator.play("Missing");
  EXPECT_EQ(logLinesWith("has no state 'Missing'"), 1u);
  // No frame has run in this test, so the default state already counts as current, and asking for
  // an unknown one leaves it in place.
  EXPECT_TRUE(animator.isInState("Idle"));
}

TEST_F(AnimatorTest, MissingChildInAnEffectIsReportedAndSkipped) {
  auto controller =
      controllerFrom(R"({"states": [{"name": "Open", "activate": ["Gone", "Here"]}]})");
  GameObject& panel = scene_.createRoot("Panel");
  GameObject& here = panel.addChild("Here");
  here.setActive(false);
  panel.addComponent<Animator>().setController(controller);
  frames(1);
  EXPECT_TRUE(here.activeSelf());
  EXPECT_EQ(logLinesWith("animates 'Gone', which is not a child of this object"), 1u);
}

// Idle stands, walk moves the body 1 m per 1 s cycle, run 3 m per 0.5 s cycle and leans it
// (the other motions leave the lean at the body's own upright pose).
constexpr const char* kLocomotion = R"({"parameters": [{"name": "Speed", "type": "float"}],
  "states": [{"name": "Move", "loop": true, "blend": {"parameter": "Speed", "motions": [
    {"threshold": 0, "length": 2, "tracks": [{"path": "Body", "property": "localPosition",
      "keys": [{"time": 0, "value": [0, 0, 0]}]}]},
    {"threshold": 1.5, "length": 1, "tracks": [{"path": "Body", "property": "localPosition",
      "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 1]}]}]},
    {"threshold": 4, "length": 0.5, "tracks": [
      {"path": "Body", "property": "localPosition",
       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 3]}]},
      {"path": "Body", "property": "localRotation",
       "keys": [{"time": 0, "value": [20, 0, 0]}]}]}]}}]})";

TEST_F(AnimatorTest, ABlendStateMixesTheTwoMotionsAroundItsParameter) {
  struct Case {
    float speed;
    float bodyZ;   // at half a cycle
    float length;  // of a cycle
    float lean;    // degrees about x
  };
  // The two neighbouring motions are mixed by where the speed lies between their thresholds. For
  // 2.75 that is (2.75 - 1.5) / (4 - 1.5) = 0.5, so z is midway between 0.5 and 1.5, the length
  // midway between 1 and 0.5, and the lean 10 of 20 degrees. Outside the thresholds the end motion
  // counts alone: -1 gives the same as 0, and 9 the same as 4.
  const Case cases[] = {
      {-1, 0, 2, 0},         {0, 0, 2, 0},        {0.75f, 0.25f, 1.5f, 0}, {1.5f, 0.5f, 1, 0},
      {2.75f, 1, 0.75f, 10}, {4, 1.5f, 0.5f, 20}, {9, 1.5f, 0.5f, 20},
  };
  auto controller = controllerFrom(kLocomotion);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    GameObject& soldier = scene_.createRoot("Soldier");
    const Transform& body = soldier.addChild("Body").transform();
    Animator& animator = soldier.addComponent<Animator>();
    animator.setController(controller);
    frames(1);
    animator.setFloat("Speed", c.speed);
    // Stops time so that the pose is read at exactly the point play() asks for. Its second
    // argument is a fraction of the cycle, not seconds: at 0.5 walk is sampled at 0.5 s and run at
    // 0.25 s.
    animator.setSpeed(0);
    animator.play("Move", 0.5f);
    frames(1);
    EXPECT_NEAR(body.localPosition().z, c.bodyZ, 1e-4);
    // The angle covers the whole difference between the rotations, so an unwanted turn about y or
    // z would fail as well.
    EXPECT_NEAR(Quaternion::Angle(body.localRotation(), Quaternion::Euler(c.lean, 0, 0)), 0, 0.05f);
    // State time is in seconds of the blended cycle: half of 0.75 s is 0.375 s at speed 2.75.
    EXPECT_NEAR(animator.stateTime(), 0.5f * c.length, 1e-4);

    // A cycle takes the blended length.
    animator.setSpeed(1);
    animator.play("Move", 0);
    // 0.25 s of a 0.75 s cycle is a third of the way, and of a 2 s cycle an eighth.
    frames(15);
    EXPECT_NEAR(animator.normalizedTime(), 0.25f / c.length, 1e-3);
    Destroy(animator.gameObject());
    // Destroyed objects go during a frame, so one is run before the next case builds its own
    // soldier.
    frames(1);
  }
}

TEST_F(AnimatorTest, SceneOperationsSetParametersAndPlayStatesFromOneTextArgument) {
  // Puts the Animator class and its operations in the registry; the lookup below depends on it.
  registerAnimationComponents();
  const ComponentClass* animatorClass = ComponentRegistry::instance().find("Animator");
  ASSERT_NE(animatorClass, nullptr);
  Animator& animator = animatorOn("Soldier", controllerFrom(R"({
    "parameters": [{"name": "Aim", "type": "bool"}, {"name": "AnimState", "type": "int"},
                   {"name": "Blend", "type": "float"}, {"name": "Die", "type": "trigger"}],
    "states": [{"name": "Idle"}, {"name": "Walk"}, {"name": "Dead"}],
    "transitions": [{"from": "any", "to": "Dead",
                     "conditions": [{"parameter": "Die", "mode": "trigger"}]}]})"));
  frames(1);
  // Goes through the registered operation with a single String argument, so both the lookup and
  // the splitting of "name=value" are tested. A failed ASSERT leaves only this lambda, not the
  // whole test.
  auto call = [&](const char* operation, const char* argument) {
    OperationArgument text;
    text.kind = OperationArgument::Kind::String;
    text.stringValue = argument;
    const Operation* op = animatorClass->findOperation(operation);
    ASSERT_NE(op, nullptr) << operation;
    ASSERT_EQ(op->parameter, OperationArgument::Kind::String);
    op->call(animator, text);
  };

  call("SetBool", "Aim=true");
  call("SetInteger", "AnimState=2");
  call("SetFloat", "Blend=0.75");
  call("Play", "Walk");
  frames(1);
  EXPECT_TRUE(animator.getBool("Aim"));
  EXPECT_EQ(animator.getInteger("AnimState"), 2);
  EXPECT_FLOAT_EQ(animator.getFloat("Blend"), 0.75f);
  EXPECT_TRUE(animator.isInState("Walk"));
  call("SetBool", "Aim=false");
  EXPECT_FALSE(animator.getBool("Aim"));

  // The faults in turn: no value, a word that is neither true nor false, a fraction for an int, a
  // word for a number, an empty parameter name, and a state that does not exist.
  const std::pair<const char*, const char*> bad[] = {
      {"SetBool", "Aim"},         {"SetBool", "Aim=yes"}, {"SetInteger", "AnimState=2.5"},
      {"SetFloat", "Blend=fast"}, {"SetFloat", "=1"},     {"Play", "Swim"},
  };
  for (const auto& [operation, argument] : bad) {
    SCOPED_TRACE(argument);
    // Cleared for each case, so the count of one belongs to this call alone.
    Log::clear();
    call(operation, argument);
    EXPECT_EQ(Log::lines().size(), 1u);
  }
  // These are the values from the good calls, which shows that a refused argument changes nothing.
  EXPECT_FALSE(animator.getBool("Aim"));
  EXPECT_EQ(animator.getInteger("AnimState"), 2);
  EXPECT_FLOAT_EQ(animator.getFloat("Blend"), 0.75f);
  EXPECT_TRUE(animator.isInState("Walk"));

  call("SetTrigger", "Die");
  frames(1);
  EXPECT_TRUE(animator.isInState("Dead"));
  call("SetTrigger", "Die");
  // Takes back the trigger set just before. Left waiting, it would send the animator from Idle to
  // Dead again through the transition from "any".
  call("ResetTrigger", "Die");
  call("Play", "Idle");
  frames(2);
  EXPECT_TRUE(animator.isInState("Idle"));
}

TEST(AnimatorControllerParse, MalformedControllersNameTheMember) {
  // The texts are all valid JSON, so it is the controller reader that has to refuse them. The
  // message starts with the path of the member, with indexes counted from 0. Two equal thresholds
  // do not count as rising, and a default of 1.5 is refused for an int, not cut to 1.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"states": []})", "states: at least one state is needed"},
      {R"({"states": [{"name": "A", "length": 0}]})", "states[0].length: must be more than 0"},
      {R"({"states": [{"name": "A", "length": "1"}]})", "states[0].length: must be a number"},
      {R"({"parameters": [{"name": "p", "type": "int", "default": 1.5}], "states": [{"name": "A"}]})",
       "parameters[0].default: must be a whole number"},
      {R"({"parameters": [{"name": "p", "type": "vector"}], "states": [{"name": "A"}]})",
       "parameters[0].type: must be float, int, bool or trigger"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
       "transitions[0].to: no state named 'B'"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
       "transitions[0]: a transition needs conditions or an exit time"},
      {R"({"parameters": [{"name": "p", "type": "float"}], "states": [{"name": "A"}],
           "transitions": [{"from": "A", "to": "A",
                            "conditions": [{"parameter": "p", "mode": "equals", "value": 1}]}]})",
       "transitions[0].conditions[0].mode: 'equals' does not apply to parameter 'p'"},
      {R"({"states": [{"name": "A", "tracks": [{"path": "", "property": "color", "keys": []}]}]})",
       "states[0].tracks[0].property: must be localPosition, localScale or localRotation"},
      {R"({"parameters": [{"name": "Speed", "type": "int"}], "states": [{"name": "Move",
           "blend": {"parameter": "Speed", "motions": [{"threshold": 0}, {"threshold": 1}]}}]})",
       "states[0].blend.parameter: no float parameter named 'Speed'"},
      {R"({"parameters": [{"name": "Speed", "type": "float"}], "states": [{"name": "Move",
           "blend": {"parameter": "Speed", "motions": [{"threshold": 0}]}}]})",
       "states[0].blend.motions: a blend needs at least two motions"},
      {R"({"parameters": [{"name": "Speed", "type": "float"}], "states": [{"name": "Move",
           "blend": {"parameter": "Speed", "motions": [{"threshold": 1}, {"threshold": 1}]}}]})",
       "states[0].blend.motions[1].threshold: thresholds must rise from motion to motion"},
      {R"({"parameters": [{"name": "Speed", "type": "float"}], "states": [{"name": "Move",
           "length": 2, "blend": {"parameter": "Speed", "motions": [{"threshold": 0}, {"threshold": 1}]}}]})",
       "states[0]: a blend state takes its tracks and length from its motions"},
      {R"({"states": [{"name": "A", "tracks": [{"path": "", "property": "localRotation",
           "keys": [{"time": 0, "value": [0, 0, 0], "ease": "wobbly"}]}]}]})",
       "states[0].tracks[0].keys[0].ease: must be linear, step"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_EQ(AnimatorController::parse("bad", nlohmann::json::parse(text), error), nullptr);
    // Searches for the message inside the error, so other text may stand around it.
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

class AnimatorFilesTest : public support::DataFolderFixture {
 protected:
  AnimatorFilesTest() : support::DataFolderFixture("animators") {}
};

TEST_F(AnimatorFilesTest, ControllersLoadOnceByNameAndBadFilesAreReportedOnce) {
  write("anim_files_panel", R"({"states": [{"name": "Open"}]})");
  write("anim_files_broken", R"({"states": [{"name": "Open", "loop": 1}]})");
  auto panel = AnimatorController::load("anim_files_panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->name(), "anim_files_panel");
  // The same pointer comes back, so the second load shares the first controller instead of
  // building another.
  EXPECT_EQ(AnimatorController::load("anim_files_panel"), panel);

  EXPECT_EQ(AnimatorController::load("anim_files_broken"), nullptr);
  EXPECT_EQ(AnimatorController::load("anim_files_broken"), nullptr);
  EXPECT_EQ(AnimatorController::load("anim_files_absent"), nullptr);
  // Three failed loads give two lines: the broken file is reported on its first load only, and the
  // absent one adds the other.
  ASSERT_EQ(Log::lines().size(), 2u);
  EXPECT_NE(Log::lines()[0].text.find("animator controller 'anim_files_broken'"),
            std::string::npos);
  EXPECT_NE(Log::lines()[0].text.find("states[0].loop: must be true or false"), std::string::npos);
}

TEST_F(AnimatorFilesTest, SceneFieldsNameTheControllerAndTheUpdateMode) {
  write("anim_fields_door", R"({"states": [{"name": "Shut"}]})");
  registerAnimationComponents();
  const ComponentClass* animatorClass = ComponentRegistry::instance().find("Animator");
  ASSERT_NE(animatorClass, nullptr);
  GameObject& object = engine_.scenes().replaceWithEmpty("t").createRoot("Door");
  Animator& animator = object.addComponent<Animator>();
  FieldReadContext context(folder_, nullptr);

  ASSERT_TRUE(animatorClass->findField("controller")->read(animator, "anim_fields_door", context));
  ASSERT_TRUE(animatorClass->findField("updateMode")->read(animator, "UnscaledTime", context));
  EXPECT_EQ(animator.controller()->name(), "anim_fields_door");
  EXPECT_EQ(animator.updateMode(), AnimatorUpdateMode::UnscaledTime);
  // Reading the field is enough to make the first state current; no frame is run here.
  EXPECT_EQ(animator.currentStateName(), "Shut");

  EXPECT_FALSE(animatorClass->findField("controller")->read(animator, "anim_fields_no", context));
  EXPECT_NE(context.error().find("animator controller 'anim_fields_no'"), std::string::npos)
      << context.error();
  // A failed field read leaves its message in the context for whoever reads the scene, and unlike
  // the failed loads above it writes nothing to the log.
  EXPECT_TRUE(Log::lines().empty());
}

}  // namespace
}  // namespace engine
