/*
 * Writes scene and prefab files into a temporary data directory, loads them through a
 * JsonSceneSource into a running Engine, and checks the resulting objects or the logged message.
 * The usual path is to write files, request a load, run one frame, and then look objects up by
 * path and read the log. Probe has fields of many kinds for the files to fill, and Tally is what
 * references and bound operations point at. The log, the component registry and awakeTotal are
 * shared by the tests, so the fixture and the load helpers reset what they count. Later tests edit
 * files between loads to check that kept documents and prefab expansions follow the disk.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/component_class.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/scene_file/json_scene_source.h"
#include "platform/engine/scene_file/kept_scenes.h"
#include "platform/engine/scene_file/prefab_library.h"
#include "platform/engine/scene_file/prefab_templates.h"
#include "platform/engine/scene_file/scene_file_reader.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

enum class Mood { Calm, Angry };

// Persistent calls, the way a UI event reads its listeners.
struct Calls {
  std::vector<std::function<void()>> list;
  // Runs the calls in list order, which is the order of the file. The order shows in the result:
  // with Reset before Add 3 a Tally ends at 3, the other way round it would end at 0.
  void fire() const {
    for (const auto& call : list) {
      call();
    }
  }
};

}  // namespace

template <>
struct FieldCodec<Mood> : EnumCodec<Mood> {
  // The order here is the order in which an error lists the choices: a wrong name reports expected
  // one of "Calm", "Angry".
  static constexpr EnumName<Mood> names[] = {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}};
};

template <>
struct FieldCodec<Calls> {
  // Appends one call to the list for each binding in the array. An empty array is fine and adds
  // nothing; anything but an array is refused before an element is touched.
  static bool read(Calls& out, const nlohmann::json& value, FieldReadContext& context) {
    if (!value.is_array()) {
      return context.expected("a list of operation bindings", value);
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
      // Running the read inside element() puts the index into the error path, so a bad argument is
      // reported at Probe.onFire[0].argument and not just at Probe.onFire.
      const bool ok = context.element(i, [&] {
        // The callback appends through a reference to out, so the Calls object must stay at its
        // address until the callback has run. That may be after this function returns: kLevel
        // binds from /World to /Later, an object further down the file.
        return context.bindOperation(
            value[i], [&out](std::function<void()> call) { out.list.push_back(std::move(call)); });
      });
      // Stops at the first bad binding, so that a load reports one message and not one for each
      // element after it.
      if (!ok) {
        return false;
      }
    }
    return true;
  }
};

namespace {

namespace fs = std::filesystem;

// Counts Awake calls of Probe components only; a Tally does not add to it. It outlives a single
// test, so it has to be set to zero before each load whose wake-ups are measured.
int awakeTotal = 0;

// The target of component references and bound operations. Its operations cover the argument kinds
// none, int, float, bool and string. No fields are registered, so a file that sets "total" on a
// Tally gets an unknown field error although the member exists.
class Tally : public Component {
 public:
  ENGINE_CLASS(Tally) {
    c.operation(ENGINE_MEMBER(Reset))
        .operation(ENGINE_MEMBER(Add))
        .operation(ENGINE_MEMBER(Scale))
        .operation(ENGINE_MEMBER(Toggle))
        .operation(ENGINE_MEMBER(Say));
  }
  // Clears the total alone and leaves factor, flag and said as they are. The separate counter
  // tells a Reset that ran on a zero total from one that did not run.
  void Reset() {
    total = 0;
    ++resets;
  }
  void Add(int amount) { total += amount; }
  // Multiplies, so factor has to start at 1: one Scale by 0.5 gives 0.5, while a start at 0 would
  // hide the call.
  void Scale(float by) { factor *= by; }
  void Toggle(bool on) { flag = on; }
  void Say(const std::string& text) { said = text; }

  int total = 0;
  int resets = 0;
  float factor = 1;
  bool flag = false;
  std::string said;
};

// Carries the values that scene files set, from plain numbers to vectors, enums, object and
// component references and bound calls. It also records what Awake saw, so a test can tell whether
// fields and references were in place by then.
class Probe : public Component {
 public:
  ENGINE_CLASS(Probe) {
    // The fields are written straight into their members, while speed and friend are properties
    // and go through a setter. The second property is given its name as a string because friend is
    // a C++ keyword and cannot be the name of a member.
    c.field(ENGINE_MEMBER(flag))
        .field(ENGINE_MEMBER(count))
        .field(ENGINE_MEMBER(ratio))
        .field(ENGINE_MEMBER(precise))
        .field(ENGINE_MEMBER(label))
        .field(ENGINE_MEMBER(offset))
        .field(ENGINE_MEMBER(direction))
        .field(ENGINE_MEMBER(turn))
        .field(ENGINE_MEMBER(tint))
        .field(ENGINE_MEMBER(values))
        .field(ENGINE_MEMBER(switches))
        .field(ENGINE_MEMBER(pair))
        .field(ENGINE_MEMBER(mood))
        .field(ENGINE_MEMBER(small))
        .field(ENGINE_MEMBER(target))
        .field(ENGINE_MEMBER(tally))
        .field(ENGINE_MEMBER(targets))
        .field(ENGINE_MEMBER(onFire))
        .property(ENGINE_MEMBER(speed), &Probe::setSpeed)
        .property("friend", &Probe::friendObject, &Probe::setFriend);
  }
  // Takes a snapshot of count and target at the moment of waking. Checking the members after the
  // load would not do, since they could have been filled in after Awake had already run.
  void Awake() override {
    ++awakeTotal;
    ++awakeCount;
    countAtAwake = count;
    targetAtAwake = target.get();
  }
  // Limits the top only: 25 from the file becomes 10, while negative values pass unchanged. A
  // stored 10 therefore proves that the loader called the setter and did not write the member.
  void setSpeed(float value) { speed = std::min(value, 10.0f); }
  void setFriend(Handle<GameObject> value) { friendObject = value; }

  bool flag = false;
  int count = 0;
  float ratio = 0;
  double precise = 0;
  std::string label;
  Vector2 offset;
  Vector3 direction;
  Quaternion turn;
  Color tint;
  std::vector<int> values;
  std::vector<bool> switches;
  std::array<std::string, 2> pair;
  Mood mood = Mood::Calm;
  // The narrow type gives the integer range check something to catch: 255 is accepted and 256 is
  // an error, not a wrap to 0.
  std::uint8_t small = 0;
  Handle<GameObject> target;
  Handle<Tally> tally;
  std::vector<Handle<GameObject>> targets;
  Calls onFire;
  float speed = 0;
  Handle<GameObject> friendObject;

  int awakeCount = 0;
  // Starts at -1, which differs from the default count of 0, so an Awake that did not run is not
  // mistaken for one that ran before count was set.
  int countAtAwake = -1;
  // Kept for comparing addresses. Being a raw pointer, it does not turn empty when the object is
  // destroyed, as a Handle does.
  GameObject* targetAtAwake = nullptr;
};

// Declaring a constructor with an argument takes away the implicit default one. The class can
// still be registered, but a file that names it must get an error, because there is no value to
// construct it with.
class NeedsArgs : public Component {
 public:
  ENGINE_CLASS(NeedsArgs) {}
  explicit NeedsArgs(int /*value*/) {}
};

// SetUp calls this for each test, but the registry is a single instance for the whole process. The
// static flag makes sure that each class is added once, however many tests run.
void registerTestComponents() {
  static bool registered = false;
  if (registered) {
    return;
  }
  registered = true;
  ComponentRegistry& registry = ComponentRegistry::instance();
  registry.add<Tally>();
  registry.add<Probe>();
  registry.add<NeedsArgs>();
}

// Loads are requested first and their results are checked after a frame of this length has run.
constexpr double kFrame = 1.0 / 60.0;

// Gives each test a fresh data directory with two prefabs: Soldier, which has a Gun child and
// nests Helmet, and Helmet itself. Tests add scenes of their own and may overwrite the prefabs,
// since the directory is not shared between tests.
class SceneFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    // The log is shared by the whole process, so lines left by an earlier test would otherwise
    // turn up in errorLines().
    Log::clear();
    registerTestComponents();
    awakeTotal = 0;
    data_ = root_ / "data";
    fs::create_directories(data_ / "scenes");
    fs::create_directories(data_ / "prefabs");
    // Both references say "./Gun", but target takes the object and tally takes its Tally
    // component; the type of the field decides which. The "./" starts at the prefab's own root, so
    // each instance finds its own Gun. The Helmet child holds no content here and is read from its
    // own file.
    write("prefabs/Soldier.json", R"({
      "name": "Soldier",
      "components": [{"type": "Probe", "label": "soldier", "count": 5, "target": "./Gun",
                      "tally": "./Gun"}],
      "children": [
        {"name": "Gun", "components": [{"type": "Tally"}]},
        {"prefab": "Helmet"}
      ]
    })");
    // A lone "." refers to the prefab's root itself, so each helmet's target is the helmet.
    write("prefabs/Helmet.json", R"({
      "name": "Helmet",
      "components": [{"type": "Probe", "label": "helmet", "target": "."}]
    })");
  }

  // Replaces the whole file if it exists, which the tests that edit files between loads rely on.
  // Binary mode keeps the bytes as given, so a text of the same length makes a file of the same
  // size. The stream is a temporary, so the file is flushed and closed by the end of the
  // statement, before a load can read it.
  void write(const std::string& relative, const std::string& text) {
    fs::create_directories((data_ / relative).parent_path());
    std::ofstream(data_ / relative, std::ios::binary | std::ios::trunc) << text;
  }

  // Collects everything above Info, warnings included, in log order. Comparing the result with an
  // empty vector therefore asserts that nothing at all was complained about since the last
  // Log::clear().
  static std::vector<std::string> errorLines() {
    std::vector<std::string> lines;
    for (const LogLine& line : Log::lines()) {
      if (line.level != LogLevel::Info) {
        lines.push_back(line.text);
      }
    }
    return lines;
  }

  // Must stay declared before root_, which is bound to its path: members are initialised in the
  // order of their declaration.
  support::TempDir temp_{"scenes"};
  const std::filesystem::path& root_ = temp_.path();
  fs::path data_;
};

// Finds an object of the scene now in play by its path from a root, such as /Later/Deep. A load
// makes new objects, so look an object up again after each load and do not keep the reference
// across it.
GameObject& objectAt(Engine& engine, std::string_view path) {
  GameObject* found = engine.scenes().activeScene().findByPath(path);
  EXPECT_NE(found, nullptr) << path;
  return *found;
}

Probe& probeAt(Engine& engine, std::string_view path) {
  Probe* probe = objectAt(engine, path).getComponent<Probe>();
  EXPECT_NE(probe, nullptr) << path;
  return *probe;
}

// Compares with a small tolerance, because scale, position and above all angles that pass through
// a quaternion are rounded floats: 90 degrees may not come back as exactly 90.
void expectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// World comes first and refers to /Later and /Later/Deep, which are further down, so references
// cannot be resolved while reading from top to bottom. Alpha and Bravo are two instances of one
// prefab with different overrides. In "overrides" the key "" means the root of the instance, and
// "Gun" is a path below it.
constexpr const char* kLevel = R"({
  "name": "Level",
  "objects": [
    {"name": "World", "tag": "Ground", "layer": 8,
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "components": [{
       "type": "Probe", "flag": true, "count": -7, "ratio": 2, "precise": 0.125,
       "label": "hello", "offset": [1.5, -2], "direction": [0, 1, 0], "turn": [0, 90, 0],
       "tint": "#FF800040", "values": [1, 2, 3], "switches": [true, false, true],
       "pair": ["a", "b"], "mood": "Angry", "small": 255,
       "target": "/Later/Deep", "tally": {"object": "/Later", "component": "Tally"},
       "targets": ["/World", "./Later"], "speed": 25, "friend": "/Later/Deep",
       "onFire": [
         {"target": "/Later", "component": "Tally", "operation": "Reset"},
         {"target": "/Later", "component": "Tally", "operation": "Add", "argument": 3},
         {"target": "/Later", "component": "Tally", "operation": "Scale", "argument": 0.5},
         {"target": "/Later", "component": "Tally", "operation": "Toggle", "argument": true},
         {"target": "/Later", "component": "Tally", "operation": "Say", "argument": "hi"}
       ]
     }],
     "children": [
       {"name": "Hidden", "active": false, "components": [{"type": "Tally", "enabled": false}]}
     ]},
    {"name": "Later", "components": [{"type": "Tally"}], "children": [{"name": "Deep"}]},
    {"prefab": "Soldier", "name": "Alpha", "transform": {"position": [5, 0, 0]},
     "overrides": {"": {"Probe": {"count": 9}}, "Gun": {"Tally": {"enabled": false}}}},
    {"prefab": "Soldier", "name": "Bravo", "layer": 3,
     "overrides": {"": {"Probe": {"tint": [0.5, 0.25, 1]}}}}
  ]
})";

// Loads kLevel and compares each kind of value with what the file says, then checks the timing of
// Awake, the independence of the two Soldier instances and the bound calls.
TEST_F(SceneFileTest, SceneFileBuildsObjectsFieldsPrefabsAndReferences) {
  // Needed for the numbering, although it is not loaded: the build list has to start at 0 and must
  // not have a gap before scene 1.
  write("scenes/0_Start.json", R"({"name": "Start", "objects": [{"name": "Marker"}]})");
  write("scenes/1_Level.json", kLevel);
  Engine engine;
  JsonSceneSource source(data_);
  engine.scenes().setSource(&source);
  ASSERT_EQ(source.sceneCount(), 2);
  EXPECT_EQ(source.sceneName(1), "Level");
  engine.scenes().loadScene(1);
  engine.frame(kFrame);
  // An ASSERT, because the lookups that follow mean nothing unless this scene is the one in play.
  ASSERT_EQ(engine.scenes().activeBuildIndex(), 1);
  EXPECT_EQ(errorLines(), std::vector<std::string>{});
  EXPECT_EQ(engine.scenes().activeScene().name(), "Level");

  GameObject& world = objectAt(engine, "/World");
  EXPECT_EQ(world.tag(), "Ground");
  EXPECT_EQ(world.layer(), 8);
  expectNear(world.transform().localPosition(), {1, 2, 3});
  expectNear(world.transform().localScale(), {2, 2, 2});
  expectNear(world.transform().localEulerAngles(), {0, 90, 0});

  const Probe& probe = probeAt(engine, "/World");
  EXPECT_TRUE(probe.flag);
  EXPECT_EQ(probe.count, -7);
  EXPECT_EQ(probe.ratio, 2.0f);
  EXPECT_EQ(probe.precise, 0.125);
  EXPECT_EQ(probe.label, "hello");
  EXPECT_EQ(probe.offset, Vector2(1.5f, -2));
  EXPECT_EQ(probe.direction, Vector3(0, 1, 0));
  // Measures the angle between the two rotations instead of comparing components, since q and -q
  // are the same rotation and the conversion from degrees rounds.
  EXPECT_LT(Quaternion::Angle(probe.turn, Quaternion::Euler(0, 90, 0)), 0.01f);
  // The digits of "#FF800040" are pairs of red, green, blue and alpha: FF is 255 and gives 1, 80
  // is 128, 00 is 0 and 40 is 64, each divided by 255.
  EXPECT_EQ(probe.tint, Color(1, 128 / 255.0f, 0, 64 / 255.0f));
  EXPECT_EQ(probe.values, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(probe.switches, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(probe.pair, (std::array<std::string, 2>{"a", "b"}));
  EXPECT_EQ(probe.mood, Mood::Angry);
  EXPECT_EQ(probe.small, 255);
  EXPECT_EQ(probe.speed, 10.0f) << "set through the clamping setter";

  GameObject& later = objectAt(engine, "/Later");
  GameObject& deep = objectAt(engine, "/Later/Deep");
  EXPECT_EQ(probe.target.get(), &deep) << "forward reference";
  EXPECT_EQ(probe.tally.get(), later.getComponent<Tally>());
  ASSERT_EQ(probe.targets.size(), 2u);
  EXPECT_EQ(probe.targets[0].get(), &world);
  EXPECT_EQ(probe.targets[1].get(), &later) << "\"./\" in a scene file starts at the scene";
  EXPECT_EQ(probe.friendObject.get(), &deep) << "a reference set through a setter";
  EXPECT_EQ(probe.awakeCount, 1);
  EXPECT_EQ(probe.countAtAwake, -7) << "fields are set before Awake";
  EXPECT_EQ(probe.targetAtAwake, &deep) << "references are resolved before Awake";

  GameObject& hidden = objectAt(engine, "/World/Hidden");
  EXPECT_FALSE(hidden.activeSelf());
  // The object and its component are switched off separately: "active" belongs to the object and
  // "enabled" to the component, and each must arrive on its own.
  EXPECT_FALSE(hidden.getComponent<Tally>()->enabled());

  // Each instance's "./" references stay inside that instance; overrides reach only Alpha.
  for (const char* name : {"Alpha", "Bravo"}) {
    SCOPED_TRACE(name);
    const std::string path = std::string("/") + name;
    const Probe& soldier = probeAt(engine, path);
    EXPECT_EQ(soldier.label, "soldier");
    // Each instance is compared with the Gun below its own path. If the second instance reused
    // references resolved for the first, Bravo's target would be Alpha's Gun and this would fail.
    EXPECT_EQ(soldier.target.get(), &objectAt(engine, path + "/Gun"));
    EXPECT_EQ(soldier.tally.get(), objectAt(engine, path + "/Gun").getComponent<Tally>());
    const Probe& helmet = probeAt(engine, path + "/Helmet");
    EXPECT_EQ(helmet.label, "helmet");
    EXPECT_EQ(helmet.target.get(), &objectAt(engine, path + "/Helmet"));
  }
  // The override gives Alpha 9, while Bravo keeps the 5 of the prefab file. Bravo is built after
  // Alpha, so an override that leaked into the shared prefab would show here.
  EXPECT_EQ(probeAt(engine, "/Alpha").count, 9);
  EXPECT_EQ(probeAt(engine, "/Bravo").count, 5);
  EXPECT_FALSE(objectAt(engine, "/Alpha/Gun").getComponent<Tally>()->enabled());
  EXPECT_TRUE(objectAt(engine, "/Bravo/Gun").getComponent<Tally>()->enabled());
  expectNear(objectAt(engine, "/Alpha").transform().localPosition(), {5, 0, 0});
  EXPECT_EQ(objectAt(engine, "/Bravo").layer(), 3);
  // The file gives three numbers for the colour; the alpha left out becomes 1.
  EXPECT_EQ(probeAt(engine, "/Bravo").tint, Color(0.5f, 0.25f, 1, 1));

  Tally& tally = *later.getComponent<Tally>();
  // Gives Reset something to clear. The calls then run in file order: 40 becomes 0, and Add 3
  // makes it 3. Without the Reset the total would be 43.
  tally.total = 40;
  probe.onFire.fire();
  EXPECT_EQ(tally.resets, 1);
  EXPECT_EQ(tally.total, 3);
  EXPECT_EQ(tally.factor, 0.5f);
  EXPECT_TRUE(tally.flag);
  EXPECT_EQ(tally.said, "hi");

  // After the destruction and a frame, the handle must read as empty. Firing the same five calls,
  // which still aim at the destroyed component, must neither fail nor log anything.
  Destroy(tally);
  engine.frame(kFrame);
  EXPECT_FALSE(probe.tally);
  probe.onFire.fire();
  EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

// `count` copies of `open`, then of `close`: a file nested `count` levels deep.
std::string nested(const std::string& open, const std::string& close, int count) {
  // The opening parts all come before the closing ones, so nested("[", "]", 2) gives "[[]]". With
  // an empty close the function just repeats text: nested("/L", "", 3) gives "/L/L/L", which is
  // how the expected paths of deep objects are made.
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += open;
  }
  for (int i = 0; i < count; ++i) {
    text += close;
  }
  return text;
}

// One faulty set of files and the complete message it must produce. The description labels the
// failure output and is also the key by which the worker thread loop picks its cases.
struct BadCase {
  const char* what;
  // Paths are relative to the data directory. Files stay on disk after their case, so a prefab
  // that a case expects to be missing, such as Ghost, must not be written by an earlier one.
  std::map<std::string, std::string> files;
  std::string message;
};

// Every bad file stops its load with one message; the current scene stays and nothing wakes.
TEST_F(SceneFileTest, BadFilesStopTheLoadWithOneMessage) {
  // Messages name files from the data directory on, without the temporary directory above it, so
  // the expected text is the same on each run.
  const std::string scene = "Scene file data/scenes/1_Bad.json: ";
  auto objects = [](const std::string& list) {
    return R"({"name": "Bad", "objects": [)" + list + "]}";
  };
  // Puts the fields into the single Probe of an object named A. The text goes in after a comma, so
  // it must not be empty. As /A exists but has no Tally, the same scene also serves the cases of a
  // component that is not there.
  auto probeWith = [&](const std::string& fields) {
    return objects(R"({"name": "A", "components": [{"type": "Probe", )" + fields + "}]}");
  };
  // 101 objects deep through a chain of prefabs, each instance one level.
  std::map<std::string, std::string> chain = {{"scenes/1_Bad.json", objects(R"({"prefab": "C0"})")},
                                              {"prefabs/C100.json", R"({"name": "C"})"}};
  // C0 to C99 each hold the next prefab as their only child, and C100 ends the chain. C99 sits at
  // level 100, so its child would be level 101. That is why the message names C99.json and a path
  // of one hundred "/C" parts.
  for (int i = 0; i < 100; ++i) {
    chain["prefabs/C" + std::to_string(i) + ".json"] =
        R"({"name": "C", "children": [{"prefab": "C)" + std::to_string(i + 1) + "\"}]}";
  }
  const std::vector<BadCase> cases = {
      {"unknown class",
       {{"scenes/1_Bad.json", objects(R"({"name": "A", "components": [{"type": "Nope"}]})")}},
       scene + R"(object /A: unknown component class "Nope")"},
      {"unknown field",
       {{"scenes/1_Bad.json", probeWith(R"("cont": 1)")}},
       scene + "object /A: Probe.cont: unknown field"},
      {"int given a fraction",
       {{"scenes/1_Bad.json", probeWith(R"("count": 1.5)")}},
       scene + "object /A: Probe.count: expected an integer, found the number 1.5"},
      {"int out of range",
       {{"scenes/1_Bad.json", probeWith(R"("small": 256)")}},
       scene + "object /A: Probe.small: expected an integer from 0 to 255, found the number 256"},
      {"bool given a number",
       {{"scenes/1_Bad.json", probeWith(R"("flag": 3)")}},
       scene + "object /A: Probe.flag: expected a boolean, found the number 3"},
      {"string given an array",
       {{"scenes/1_Bad.json", probeWith(R"("label": ["x", "y"])")}},
       scene + "object /A: Probe.label: expected a string, found an array of 2 elements"},
      {"wrong vector element",
       {{"scenes/1_Bad.json", probeWith(R"("values": [1, "x"])")}},
       scene + R"(object /A: Probe.values[1]: expected an integer, found the string "x")"},
      {"short vector",
       {{"scenes/1_Bad.json", probeWith(R"("direction": [1, 2])")}},
       scene + "object /A: Probe.direction: expected an array of 3 numbers, found an array of 2 "
               "elements"},
      {"vector with a string",
       {{"scenes/1_Bad.json", probeWith(R"("direction": [1, "x", 3])")}},
       scene + R"(object /A: Probe.direction[1]: expected a number, found the string "x")"},
      {"vector past a float",
       {{"scenes/1_Bad.json", probeWith(R"("direction": [1, 2, -1e39])")}},
       scene + "object /A: Probe.direction[2]: expected a number within the range of the field, "
               "found the number -1e+39"},
      {"bad colour",
       {{"scenes/1_Bad.json", probeWith(R"("tint": "#12")")}},
       scene +
           R"(object /A: Probe.tint: expected a colour ("#RRGGBB", "#RRGGBBAA" or [r, g, b, a]), found the string "#12")"},
      {"unknown enum name",
       {{"scenes/1_Bad.json", probeWith(R"("mood": "Happy")")}},
       scene +
           R"(object /A: Probe.mood: expected one of "Calm", "Angry", found the string "Happy")"},
      {"reference that is not a path",
       {{"scenes/1_Bad.json", probeWith(R"("target": "Later")")}},
       scene +
           R"(object /A: Probe.target: expected an object path ("/Root/Child" or "./Child"), found the string "Later")"},
      {"dangling reference",
       {{"scenes/1_Bad.json", objects(R"({"name": "A", "children": [{"name": "B", "components": [
             {"type": "Probe", "target": "/A/Ghost"}]}]})")}},
       scene + R"(object /A/B: Probe.target: no object at "/A/Ghost")"},
      // Deferred work keeps where it came from: the failing reference is named, not the one
      // deferred before it from another field, element, object or file.
      {"dangling reference after a good one in the same component",
       {{"scenes/1_Bad.json", objects(R"({"name": "A", "components": [{"type": "Tally"},
             {"type": "Probe", "tally": "/A", "target": "/Ghost"}]})")}},
       scene + R"(object /A: Probe.target: no object at "/Ghost")"},
      {"dangling element after a good one",
       {{"scenes/1_Bad.json", probeWith(R"("targets": ["/A", "/Ghost"])")}},
       scene + R"(object /A: Probe.targets[1]: no object at "/Ghost")"},
      {"dangling reference in a prefab after good ones in the scene",
       {{"scenes/1_Bad.json", objects(R"({"name": "A", "components": [{"type": "Probe",
             "target": "/A"}]}, {"name": "B", "children": [{"prefab": "Broken"}]})")},
        {"prefabs/Broken.json",
         R"({"name": "Broken", "components": [{"type": "Probe", "target": "./Missing"}]})"}},
       R"(Prefab file data/prefabs/Broken.json: object /B/Broken: Probe.target: no object at "./Missing")"},
      {"dangling reference in the scene after good ones in prefabs",
       {{"scenes/1_Bad.json", objects(R"({"prefab": "Soldier", "name": "S"},
             {"name": "C", "components": [{"type": "Probe", "target": "/Ghost"}]})")}},
       scene + R"(object /C: Probe.target: no object at "/Ghost")"},
      {"component reference to an object without it",
       {{"scenes/1_Bad.json", probeWith(R"("tally": "/A")")}},
       scene + R"(object /A: Probe.tally: object "/A" has no Tally component)"},
      {"component reference of the wrong type",
       {{"scenes/1_Bad.json", probeWith(R"("tally": {"object": "/A", "component": "Probe"})")}},
       scene + R"(object /A: Probe.tally: the Probe component of "/A" is not a Tally component)"},
      {"binding argument of the wrong kind",
       {{"scenes/1_Bad.json",
         probeWith(
             R"("onFire": [{"target": "/A", "component": "Tally", "operation": "Add", "argument": "x"}])")}},
       scene + R"(object /A: Probe.onFire[0].argument: expected an integer, found the string "x")"},
      {"binding argument for an operation that takes none",
       {{"scenes/1_Bad.json",
         probeWith(
             R"("onFire": [{"target": "/A", "component": "Tally", "operation": "Reset", "argument": 1}])")}},
       scene + "object /A: Probe.onFire[0].argument: Tally.Reset takes no argument"},
      {"binding to an unknown operation",
       {{"scenes/1_Bad.json",
         probeWith(R"("onFire": [{"target": "/A", "component": "Tally", "operation": "Fly"}])")}},
       scene + R"(object /A: Probe.onFire[0].operation: Tally has no operation "Fly")"},
      {"binding to a missing object",
       {{"scenes/1_Bad.json",
         probeWith(
             R"("onFire": [{"target": "/Nowhere", "component": "Tally", "operation": "Reset"}])")}},
       scene + R"(object /A: Probe.onFire[0]: no object at "/Nowhere")"},
      {"class without a default constructor",
       {{"scenes/1_Bad.json", objects(R"({"name": "A", "components": [{"type": "NeedsArgs"}]})")}},
       scene +
           R"(object /A: component class "NeedsArgs" cannot be made from a file: it has no default constructor)"},
      {"layer out of range",
       {{"scenes/1_Bad.json", objects(R"({"name": "A", "layer": 40})")}},
       scene + "object /A: layer: expected an integer from 0 to 31, found the number 40"},
      {"misspelt key",
       {{"scenes/1_Bad.json", objects(R"({"name": "A", "compnents": []})")}},
       scene + R"(object /A: unknown key "compnents")"},
      {"object without a name",
       {{"scenes/1_Bad.json", objects(R"({"name": "A"}, {"tag": "Player"})")}},
       scene + R"(objects[1]: missing "name")"},
      {"missing prefab",
       {{"scenes/1_Bad.json", objects(R"({"prefab": "Ghost", "name": "G"})")}},
       scene + R"(object /G: prefab "Ghost" not found (data/prefabs/Ghost.json))"},
      {"prefab cycle",
       {{"scenes/1_Bad.json", objects(R"({"prefab": "Loop"})")},
        {"prefabs/Loop.json", R"({"name": "Loop", "children": [{"prefab": "Other"}]})"},
        {"prefabs/Other.json", R"({"name": "Other", "children": [{"prefab": "Loop"}]})"}},
       "Prefab file data/prefabs/Other.json: object /Loop/Other/Loop: prefab cycle Loop -> Other "
       "-> Loop"},
      {"wrong value inside a prefab",
       {{"scenes/1_Bad.json", objects(R"({"name": "Box", "children": [{"prefab": "Broken"}]})")},
        {"prefabs/Broken.json",
         R"({"name": "Broken", "components": [{"type": "Probe", "count": 1.5}]})"}},
       "Prefab file data/prefabs/Broken.json: object /Box/Broken: Probe.count: expected an "
       "integer, found the number 1.5"},
      {"wrong override value",
       {{"scenes/1_Bad.json",
         objects(
             R"({"prefab": "Soldier", "name": "S", "overrides": {"": {"Probe": {"count": "many"}}}})")}},
       scene + R"(object /S: Probe.count: expected an integer, found the string "many")"},
      {"override of a missing object",
       {{"scenes/1_Bad.json",
         objects(R"({"prefab": "Soldier", "name": "S", "overrides": {"Barrel": {"Tally": {}}}})")}},
       scene + R"(object /S: overrides: no object "Barrel" in prefab Soldier)"},
      {"override of an unknown field",
       {{"scenes/1_Bad.json",
         objects(
             R"({"prefab": "Soldier", "name": "S", "overrides": {"Gun": {"Tally": {"total": 1}}}})")}},
       scene + "object /S/Gun: Tally.total: unknown field"},
      {"override of an object it also removes",
       {{"scenes/1_Bad.json",
         objects(
             R"({"prefab": "Soldier", "name": "S", "overrides": {"Gun": {"active": false}}, "remove": ["Gun"]})")}},
       scene + R"(object /S: overrides: "Gun" is changed and removed)"},
      {"removal of the instance itself",
       {{"scenes/1_Bad.json", objects(R"({"prefab": "Soldier", "name": "S", "remove": [""]})")}},
       scene +
           R"(object /S: remove[0]: expected the path of an object inside the prefab, found the string "")"},
      {"removal of a missing object",
       {{"scenes/1_Bad.json",
         objects(R"({"prefab": "Soldier", "name": "S", "remove": ["Gun", "Barrel"]})")}},
       scene + R"(object /S: remove[1]: no object "Barrel" in prefab Soldier)"},
      {"removal twice",
       {{"scenes/1_Bad.json",
         objects(R"({"prefab": "Soldier", "name": "S", "remove": ["Gun", "Gun"]})")}},
       scene + R"(object /S: remove[1]: "Gun" is removed twice)"},
      {"transform overridden as a component",
       {{"scenes/1_Bad.json",
         objects(
             R"({"prefab": "Soldier", "name": "S", "overrides": {"Gun": {"Transform": {"position": [1, 2, 3]}}}})")}},
       scene +
           R"(object /S/Gun: overrides: unknown component class "Transform" (a transform is set by "transform"))"},
      {"instance renamed through its overrides",
       {{"scenes/1_Bad.json",
         objects(R"({"prefab": "Soldier", "name": "S", "overrides": {"": {"name": "T"}}})")}},
       scene + R"(object /S: name: an instance is renamed by its own "name")"},
      {"wrong active flag in an override",
       {{"scenes/1_Bad.json",
         objects(R"({"prefab": "Soldier", "name": "S", "overrides": {"Gun": {"active": 1}}})")}},
       scene + "object /S/Gun: active: expected a boolean, found the number 1"},
      {"added child without a name",
       {{"scenes/1_Bad.json",
         objects(
             R"({"prefab": "Soldier", "name": "S", "overrides": {"Gun": {"children": [{"tag": "x"}]}}})")}},
       scene + R"(object /S/Gun: children[0]: missing "name")"},
      {"wrong value in a component added to an instance",
       {{"scenes/1_Bad.json",
         objects(
             R"({"prefab": "Soldier", "name": "S", "components": [{"type": "Probe", "flag": "yes"}]})")}},
       scene + R"(object /S: Probe.flag: expected a boolean, found the string "yes")"},
      {"malformed JSON",
       {{"scenes/1_Bad.json", R"({"name": "Bad", "objects": [})"}},
       scene + "malformed JSON at line 1, column 29: syntax error while parsing value - unexpected "
               "'}'; expected '[', '{', or a literal"},
      {"malformed prefab",
       {{"scenes/1_Bad.json", objects(R"({"prefab": "Torn"})")},
        {"prefabs/Torn.json", R"({"name": "Torn",)"}},
       "Prefab file data/prefabs/Torn.json: malformed JSON at line 1, column 17: syntax error "
       "while parsing object key - unexpected end of input; expected string literal"},
      {"number beyond a double",
       {{"scenes/1_Bad.json", probeWith(R"("ratio": 1e400)")}},
       scene + "malformed JSON: number overflow parsing '1e400'"},
      {"number beyond a double in a prefab",
       {{"scenes/1_Bad.json", objects(R"({"prefab": "Huge"})")},
        {"prefabs/Huge.json", R"({"name": "Huge", "transform": {"scale": [1, -1e400, 1]}})"}},
       "Prefab file data/prefabs/Huge.json: malformed JSON: number overflow parsing '-1e400'"},
      {"arrays nested 50,000 deep",
       {{"scenes/1_Bad.json", probeWith("\"values\":\n" + nested("[", "]", 50000))}},
       scene + "JSON nested deeper than 256 levels at line 2, column 252"},
      {"children nested 30,000 deep",
       {{"scenes/1_Bad.json",
         objects("\n" + nested(R"({"name": "L", "children": [)", "]}", 30000))}},
       scene + "JSON nested deeper than 256 levels at line 2, column " +
           std::to_string(127 * std::string(R"({"name": "L", "children": [)").size() + 1)},
      {"objects nested deeper than a hierarchy may be",
       {{"scenes/1_Bad.json", objects(nested(R"({"name": "L", "children": [)", "]}", 101))}},
       scene + "object " + nested("/L", "", 100) +
           ": children[0]: objects nested deeper than 100 levels"},
      {"prefab instances nested deeper than a hierarchy may be", chain,
       "Prefab file data/prefabs/C99.json: object " + nested("/C", "", 100) +
           ": children[0]: objects nested deeper than 100 levels"},
      {"scene name that does not match its file",
       {{"scenes/1_Bad.json", R"({"name": "Good", "objects": []})"}},
       scene + R"(name: "Good" does not match the file's scene name "Bad")"},
  };

  write("scenes/0_Good.json", R"({"name": "Good", "objects": [{"name": "Marker"}]})");
  // Starts as a valid, empty scene so that build index 1 exists before the source is made. The
  // cases then only replace the content of the file, not the list of scenes.
  write("scenes/1_Bad.json", objects(""));
  Engine engine;
  JsonSceneSource source(data_);
  engine.scenes().setSource(&source);
  engine.scenes().loadScene(0);
  engine.frame(kFrame);
  // The good scene has to be in play first, otherwise the checks that it stays would prove
  // nothing.
  ASSERT_EQ(engine.scenes().activeBuildIndex(), 0);

  for (const BadCase& bad : cases) {
    SCOPED_TRACE(bad.what);
    for (const auto& [file, text] : bad.files) {
      write(file, text);
    }
    Log::clear();
    // Set to zero after the good scene is up, so that the count covers this load alone.
    awakeTotal = 0;
    engine.scenes().loadScene(1);
    engine.frame(kFrame);
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 0);
    EXPECT_NE(engine.scenes().activeScene().findByPath("/Marker"), nullptr);
    // Compares the whole list, so a second message that merely follows from the first one fails
    // the case as well.
    EXPECT_EQ(errorLines(), std::vector<std::string>{bad.message});
    // Zero means that no Probe woke, even in cases where a good object comes before the faulty
    // one: waking has to wait until the whole scene is known to be right.
    EXPECT_EQ(awakeTotal, 0);
  }

  // The same through the worker thread.
  engine.scenes().setBlockingAsyncLoads(true);
  // Three kinds of failure are enough here: a wrong value in the scene, a number the parser
  // refuses in a prefab, and a file nested too deep. Each text must repeat the description in the
  // table exactly, since the case is found by it. With blocking loads on, a single frame is
  // expected to finish the load.
  for (const std::string what : {"bool given a number", "number beyond a double in a prefab",
                                 "children nested 30,000 deep"}) {
    SCOPED_TRACE(what);
    // The loop variable is a std::string, so the comparison is by characters and not by the
    // address of a literal.
    const BadCase& bad =
        *std::find_if(cases.begin(), cases.end(), [&](const BadCase& c) { return c.what == what; });
    for (const auto& [file, text] : bad.files) {
      write(file, text);
    }
    Log::clear();
    auto load = engine.scenes().loadSceneAsync(1);
    engine.frame(kFrame);
    // A load that failed also counts as done, so code that waits for isDone() does not wait for
    // ever; failed() tells the two endings apart.
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 0);
    EXPECT_EQ(errorLines(), std::vector<std::string>{bad.message});
  }
}

// A HUD-like prefab holding a nested prefab that has overrides of its own; the scene changes
// its instance at both levels and a second instance stays as the prefab is.
TEST_F(SceneFileTest, InstancesOverrideAddAndRemoveAtEveryLevel) {
  // Badge is a nested Helmet that gets a new name, an extra child and overrides from this file.
  // Its "./Health" is written here, so it starts at the Hud and not at the Helmet, which has no
  // such child.
  write("prefabs/Hud.json", R"({
    "name": "Hud",
    "components": [{"type": "Probe", "label": "hud", "target": "./Health"}],
    "children": [
      {"name": "Health", "transform": {"position": [10, 20, 0]}, "components": [{"type": "Tally"}]},
      {"name": "Ammo", "tag": "Counter"},
      {"name": "Radar", "children": [{"name": "Dot"}, {"name": "Ring"}]},
      {"prefab": "Helmet", "name": "Badge", "children": [{"name": "Shine"}],
       "overrides": {"": {"Probe": {"label": "badge", "target": "./Health"}}}}
    ]
  })");
  // Overrides and removals use the names of the prefab file: "Radar/Dot" is removed by that path
  // although the same instance renames Radar to Map. Added children belong to the scene file, so
  // the "./" in Compass starts at the scene and has to spell out PlayerHud.
  write("scenes/0_Play.json", R"({"name": "Play", "objects": [
    {"prefab": "Hud", "name": "PlayerHud", "tag": "HUD",
     "components": [{"type": "Tally"}],
     "children": [{"name": "Compass",
                   "components": [{"type": "Probe", "target": "./PlayerHud/Badge/Shine"}]}],
     "overrides": {
       "Health": {"transform": {"position": [1, 2, 3]}, "active": false},
       "Radar": {"name": "Map", "layer": 5, "children": [{"name": "Ping"}]},
       "Badge": {"transform": {"scale": [2, 2, 2]}, "Probe": {"count": 4}},
       "Badge/Shine": {"active": false, "components": [{"type": "Tally", "enabled": false}]}
     },
     "remove": ["Ammo", "Radar/Dot"]},
    {"prefab": "Hud", "name": "Plain"}
  ]})");
  Engine engine;
  JsonSceneSource source(data_);
  engine.scenes().setSource(&source);
  engine.scenes().loadScene(0);
  engine.frame(kFrame);
  ASSERT_EQ(errorLines(), std::vector<std::string>{});

  auto childNames = [](const GameObject& object) {
    std::vector<std::string> names;
    for (const auto& child : object.children()) {
      names.push_back(child->name());
    }
    return names;
  };
  GameObject& hud = objectAt(engine, "/PlayerHud");
  EXPECT_EQ(hud.tag(), "HUD");
  EXPECT_NE(hud.getComponent<Tally>(), nullptr) << "a component added to the instance";
  // The prefab's children keep their order: Ammo is gone, Radar stays in its place under its new
  // name, and the child added by the scene comes last.
  EXPECT_EQ(childNames(hud), (std::vector<std::string>{"Health", "Map", "Badge", "Compass"}));
  GameObject& health = objectAt(engine, "/PlayerHud/Health");
  expectNear(health.transform().localPosition(), {1, 2, 3});
  EXPECT_FALSE(health.activeSelf());
  EXPECT_EQ(probeAt(engine, "/PlayerHud").target.get(), &health);
  GameObject& map = objectAt(engine, "/PlayerHud/Map");
  EXPECT_EQ(map.layer(), 5);
  // The same rule one level down: Dot is removed, Ring stays and Ping is appended.
  EXPECT_EQ(childNames(map), (std::vector<std::string>{"Ring", "Ping"}));

  GameObject& badge = objectAt(engine, "/PlayerHud/Badge");
  expectNear(badge.transform().localScale(), {2, 2, 2});
  const Probe& badgeProbe = probeAt(engine, "/PlayerHud/Badge");
  EXPECT_EQ(badgeProbe.label, "badge") << "the prefab's own override of its nested prefab";
  // Both changes land on one Probe: the label comes from Hud.json and the count from the scene.
  // The outer override must add to the inner one and not replace it as a whole.
  EXPECT_EQ(badgeProbe.count, 4) << "the scene's override of the nested prefab";
  EXPECT_EQ(badgeProbe.target.get(), &health) << "\"./\" of the prefab that wrote it";
  GameObject& shine = objectAt(engine, "/PlayerHud/Badge/Shine");
  EXPECT_FALSE(shine.activeSelf());
  ASSERT_NE(shine.getComponent<Tally>(), nullptr);
  EXPECT_FALSE(shine.getComponent<Tally>()->enabled());
  EXPECT_EQ(probeAt(engine, "/PlayerHud/Compass").target.get(), &shine);

  GameObject& plain = objectAt(engine, "/Plain");
  // From here on the second instance is checked for traces of the first one's changes. Neither the
  // prefab nor the scene gives Plain a tag, so it has the default.
  EXPECT_EQ(plain.tag(), "Untagged");
  EXPECT_EQ(plain.getComponent<Tally>(), nullptr);
  EXPECT_EQ(childNames(plain), (std::vector<std::string>{"Health", "Ammo", "Radar", "Badge"}));
  EXPECT_EQ(childNames(objectAt(engine, "/Plain/Radar")),
            (std::vector<std::string>{"Dot", "Ring"}));
  expectNear(objectAt(engine, "/Plain/Health").transform().localPosition(), {10, 20, 0});
  EXPECT_TRUE(objectAt(engine, "/Plain/Health").activeSelf());
  EXPECT_EQ(probeAt(engine, "/Plain/Badge").label, "badge");
  // No file sets a count for this Badge, so it has the member's default of 0; a 4 would have come
  // from PlayerHud's override.
  EXPECT_EQ(probeAt(engine, "/Plain/Badge").count, 0);
  EXPECT_EQ(objectAt(engine, "/Plain/Badge/Shine").getComponent<Tally>(), nullptr);

  // Made while the game runs, the nested override holds as well.
  GameObject* spawned = source.prefabs().instantiate("Hud");
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->transform().find("Badge")->gameObject().getComponent<Probe>()->label, "badge");
}

// Build indices come from the file names and must run 0, 1, 2 and so on. The list is cut at the
// first index that is missing or taken twice, and the log says why.
TEST_F(SceneFileTest, BuildListStopsAtAGapOrARepeatedIndex) {
  struct ListCase {
    std::vector<std::string> files;
    std::vector<std::string> names;
    std::vector<std::string> log;
  };
  // With 0, 1 and 3 present, scene 3 is dropped, because moving it up to 2 would change its index.
  // With two files for index 1, neither is chosen, and 2_Boss.json goes with them, which leaves
  // Menu alone. A .json file with a name of the wrong form is reported and skipped without ending
  // the list, while notes.txt is passed over in silence.
  const std::vector<ListCase> cases = {
      {{"0_Menu.json", "1_Level.json", "2_Boss.json", "notes.txt"}, {"Menu", "Level", "Boss"}, {}},
      {{"0_Menu.json", "1_Level.json", "3_Boss.json"},
       {"Menu", "Level"},
       {"Build list: no scene with build index 2; the list ends at scene 1"}},
      {{"1_Level.json"}, {}, {"Build list: no scene with build index 0; the list is empty"}},
      {{"0_Menu.json", "1_Level.json", "1_Other.json", "2_Boss.json"},
       {"Menu"},
       {"Build list: data/scenes/1_Level.json and data/scenes/1_Other.json share build index 1; "
        "the list ends at scene 0"}},
      {{"0_Menu.json", "readme.json"},
       {"Menu"},
       {"Build list: data/scenes/readme.json is left out: its name is not "
        "<build index>_<name>.json"}},
  };
  for (const ListCase& list : cases) {
    SCOPED_TRACE(list.files.front() + " ...");
    // Clears out the files of the case before, so that only those of this case are counted.
    fs::remove_all(data_ / "scenes");
    for (const std::string& file : list.files) {
      // An empty object is enough: the names are expected from the file names, as these files
      // contain none.
      write("scenes/" + file, "{}");
    }
    Log::clear();
    JsonSceneSource source(data_);
    std::vector<std::string> names;
    for (int i = 0; i < source.sceneCount(); ++i) {
      names.push_back(source.sceneName(i));
    }
    EXPECT_EQ(names, list.names);
    EXPECT_EQ(errorLines(), list.log);
  }
}

// A source keeps the prefabs it expanded between loads: a prefab whose file (or a nested prefab's
// file) changed is read again.
TEST_F(SceneFileTest, KeptPrefabExpansionsFollowTheFilesOnDisk) {
  // Alpha overrides count and the second instance does not, so each load shows both an overridden
  // value and the plain value of the prefab. The name of the second instance is a parameter so
  // that the scene file itself can be changed too.
  auto scene = [](const char* second) {
    return std::string(R"({"name": "Camp", "objects": [
      {"prefab": "Soldier", "name": "Alpha", "overrides": {"": {"Probe": {"count": 9}}}},
      {"prefab": "Soldier", "name": ")") +
           second + R"("}]})";
  };
  write("scenes/0_Camp.json", scene("Bravo"));
  Engine engine;
  JsonSceneSource source(data_);
  engine.scenes().setSource(&source);
  // Loads the scene again even though it is already in play, and returns only the messages of this
  // load.
  auto load = [&] {
    Log::clear();
    engine.scenes().loadScene(0);
    engine.frame(kFrame);
    return errorLines();
  };
  ASSERT_EQ(load(), std::vector<std::string>{});
  EXPECT_EQ(probeAt(engine, "/Alpha/Helmet").label, "helmet");
  GameObject& firstAlpha = objectAt(engine, "/Alpha");

  // Only the nested prefab changes. Soldier.json stays as it was, so a check of that file alone
  // would miss the change and both instances would still have the old label.
  write("prefabs/Helmet.json",
        R"({"name": "Helmet", "components": [{"type": "Probe", "label": "cap", "target": "."}]})");
  ASSERT_EQ(load(), std::vector<std::string>{});
  EXPECT_NE(&objectAt(engine, "/Alpha"), &firstAlpha) << "the scene was made again";
  for (const char* path : {"/Alpha/Helmet", "/Bravo/Helmet"}) {
    EXPECT_EQ(probeAt(engine, path).label, "cap") << path;
    EXPECT_EQ(probeAt(engine, path).target.get(), &objectAt(engine, path)) << path;
  }
  EXPECT_EQ(probeAt(engine, "/Alpha").count, 9);
  EXPECT_EQ(probeAt(engine, "/Bravo").count, 5);

  write("prefabs/Soldier.json", R"({"name": "Soldier",
    "components": [{"type": "Probe", "label": "soldier", "count": 6, "target": "./Gun"}],
    "children": [{"name": "Gun"}, {"prefab": "Helmet"}]})");
  // The prefab and the scene change before the same load: Charlie gets the new count of 6, while
  // Alpha's override still gives 9.
  write("scenes/0_Camp.json", scene("Charlie"));
  ASSERT_EQ(load(), std::vector<std::string>{});
  EXPECT_EQ(probeAt(engine, "/Alpha").count, 9);
  EXPECT_EQ(probeAt(engine, "/Charlie").count, 6);
  EXPECT_EQ(probeAt(engine, "/Charlie").target.get(), &objectAt(engine, "/Charlie/Gun"));
  EXPECT_EQ(engine.scenes().activeScene().findByPath("/Bravo"), nullptr);
  GameObject* spawned = source.prefabs().instantiate("Soldier");
  ASSERT_NE(spawned, nullptr);
  // Prefabs made at run time must follow the files as well: the count is the 6 of the edited file,
  // not the earlier 5.
  EXPECT_EQ(spawned->getComponent<Probe>()->count, 6);

  // A broken prefab stops the load with its message; mended, it loads again.
  write("prefabs/Helmet.json",
        R"({"name": "Helmet", "components": [{"type": "Probe", "count": 1.5}]})");
  // Alpha is built first, so its helmet is the one named. The load stops there, and the equally
  // wrong helmet below Charlie adds no second line.
  EXPECT_EQ(load(), std::vector<std::string>{
                        "Prefab file data/prefabs/Helmet.json: object /Alpha/Helmet: Probe.count: "
                        "expected an integer, found the number 1.5"});
  EXPECT_EQ(probeAt(engine, "/Charlie").count, 6) << "the scene stays";
  write("prefabs/Helmet.json", R"({"name": "Helmet"})");
  ASSERT_EQ(load(), std::vector<std::string>{});
  // The mended file has no components at all. A Probe here would have to come from an older
  // version of the prefab.
  EXPECT_EQ(objectAt(engine, "/Alpha/Helmet").getComponent<Probe>(), nullptr);
}

// Every object of the active scene with what a build sets on it, in hierarchy order: two builds
// of one document describe the same.
std::vector<std::string> describeScene(Engine& engine) {
  // One line for each object, a parent before its children. An example is "/Alpha/Gun Untagged 0
  // on Tally": path, tag, layer, active or not, then the components, with "(off)" after a disabled
  // one.
  std::vector<std::string> lines;
  // A std::function, because the lambda has to call itself for the children and so needs a name it
  // can capture by reference.
  std::function<void(const GameObject&)> visit = [&](const GameObject& object) {
    std::string line = object.path() + " " + object.tag() + " " + std::to_string(object.layer()) +
                       (object.activeSelf() ? " on" : " off");
    for (const auto& component : object.components()) {
      line += " " + component->componentClass()->name() + (component->enabled() ? "" : "(off)");
    }
    // Writes the target as a path and not as an address, so that two builds with different objects
    // still give equal text. An empty reference is written as "none".
    if (const Probe* probe = object.getComponent<Probe>()) {
      line += " [" + probe->label + " " + std::to_string(probe->count) + " -> " +
              (probe->target ? probe->target->path() : "none") + "]";
    }
    lines.push_back(line);
    for (const auto& child : object.children()) {
      visit(*child);
    }
  };
  for (const auto& root : engine.scenes().activeScene().roots()) {
    visit(*root);
  }
  return lines;
}

// A camp whose file, prefabs and nested prefab each hold something a load must show.
constexpr const char* kCamp = R"({"name": "Camp", "objects": [
  {"name": "Flag", "components": [{"type": "Probe", "label": "flag", "count": 1,
                                   "target": "/Alpha/Gun"}]},
  {"prefab": "Soldier", "name": "Alpha", "overrides": {"": {"Probe": {"count": 9}}}},
  {"prefab": "Soldier", "name": "Bravo", "remove": ["Helmet"]}
]})";
// The scene that is in play while Camp is broken. Its Post object is what shows that it stayed.
constexpr const char* kYard = R"({"name": "Yard", "objects": [
  {"prefab": "Helmet", "name": "Spare"}, {"name": "Post", "tag": "Finish"}
]})";

// A source keeps the documents of the scenes it read: a scene loaded again is built from the kept
// one while its files read the same, and read again once any of them changed.
TEST_F(SceneFileTest, KeptScenesBuildTheSameObjectsUntilAFileChanges) {
  write("scenes/0_Camp.json", kCamp);
  write("scenes/1_Yard.json", kYard);
  Engine engine;
  JsonSceneSource source(data_);
  engine.scenes().setSource(&source);
  // Clears the log and the wake count first, so that both describe this load only.
  auto load = [&](int index) {
    Log::clear();
    awakeTotal = 0;
    engine.scenes().loadScene(index);
    engine.frame(kFrame);
    return errorLines();
  };
  ASSERT_EQ(load(0), std::vector<std::string>{});
  const std::vector<std::string> camp = describeScene(engine);
  // Four Probes wake here: Flag, Alpha, Alpha's Helmet and Bravo. Bravo's own Helmet is removed by
  // the scene and must not wake.
  const int campAwakes = awakeTotal;
  EXPECT_EQ(camp, (std::vector<std::string>{
                      "/Flag Untagged 0 on Probe [flag 1 -> /Alpha/Gun]",
                      "/Alpha Untagged 0 on Probe [soldier 9 -> /Alpha/Gun]",
                      "/Alpha/Gun Untagged 0 on Tally",
                      "/Alpha/Helmet Untagged 0 on Probe [helmet 0 -> /Alpha/Helmet]",
                      "/Bravo Untagged 0 on Probe [soldier 5 -> /Bravo/Gun]",
                      "/Bravo/Gun Untagged 0 on Tally",
                  }));
  // Nothing was written since the first load, so this one may use what was kept.
  ASSERT_EQ(load(0), std::vector<std::string>{});
  EXPECT_EQ(describeScene(engine), camp) << "built again from the kept document";
  EXPECT_EQ(awakeTotal, campAwakes) << "every object made and woken anew";
  EXPECT_EQ(probeAt(engine, "/Flag").target.get(), &objectAt(engine, "/Alpha/Gun"))
      << "references point into the new objects";

  // One change to a file and the line that proves it was seen. The edits build on one another,
  // since no file is put back in between.
  struct Edit {
    std::string what;
    std::string file;
    std::string text;
    std::string changed;  // the line of describeScene() that shows it
  };
  // The search text is 10 characters long and its first match is the count of Flag. The new text
  // has the same length, so the size of the file cannot give the change away.
  const std::vector<Edit> edits = {
      {"the scene file, same length", "scenes/0_Camp.json",
       std::string(kCamp).replace(std::string(kCamp).find("\"count\": 1"), 10, "\"count\": 2"),
       "/Flag Untagged 0 on Probe [flag 2 -> /Alpha/Gun]"},
      {"a prefab it uses", "prefabs/Soldier.json",
       R"({"name": "Soldier", "components": [{"type": "Probe", "label": "trooper", "count": 5,
           "target": "./Gun"}], "children": [{"name": "Gun"}, {"prefab": "Helmet"}]})",
       "/Bravo Untagged 0 on Probe [trooper 5 -> /Bravo/Gun]"},
      {"a prefab nested in one", "prefabs/Helmet.json",
       R"({"name": "Helmet", "tag": "Gear", "components": [{"type": "Probe", "label": "cap"}]})",
       "/Alpha/Helmet Gear 0 on Probe [cap 0 -> none]"},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.what);
    write(edit.file, edit.text);
    ASSERT_EQ(load(0), std::vector<std::string>{});
    const std::vector<std::string> seen = describeScene(engine);
    EXPECT_NE(std::find(seen.begin(), seen.end(), edit.changed), seen.end())
        << ::testing::PrintToString(seen);
    // A second load without a further edit: the new version has to be kept and used in place of
    // the old one.
    ASSERT_EQ(load(0), std::vector<std::string>{});
    EXPECT_EQ(describeScene(engine), seen) << "the edited files kept in turn";
  }

  // Broken while another scene is in play, it gives its own message and nothing of what was kept;
  // mended, it loads again, through the worker thread as well.
  struct Break {
    std::string what;
    std::string file;
    // An empty text means that the file is deleted instead of written.
    std::string text;
    std::string message;
  };
  const std::vector<Break> breaks = {
      {"scene file no longer JSON", "scenes/0_Camp.json", R"({"name": "Camp", "objects": [)",
       "Scene file data/scenes/0_Camp.json: malformed JSON at line 1, column 30: syntax error "
       "while parsing value - unexpected end of input; expected '[', '{', or a literal"},
      {"scene value that cannot be built", "scenes/0_Camp.json",
       R"({"name": "Camp", "objects": [{"name": "Flag",
           "components": [{"type": "Probe", "count": 1.5}]}]})",
       "Scene file data/scenes/0_Camp.json: object /Flag: Probe.count: expected an integer, "
       "found the number 1.5"},
      {"nested prefab removed", "prefabs/Helmet.json", "",
       R"(Prefab file data/prefabs/Soldier.json: object /Alpha/Helmet: prefab "Helmet" not found )"
       R"((data/prefabs/Helmet.json))"},
  };
  // Mending goes back to the edited texts, not to the first ones: the camp file with a count of 2
  // and the helmet labelled "cap". The description taken below therefore contains all three edits.
  const std::string campText = edits.front().text;
  const std::string helmetText = edits.back().text;
  ASSERT_EQ(load(0), std::vector<std::string>{});
  const std::vector<std::string> mended = describeScene(engine);
  for (const bool async : {false, true}) {
    engine.scenes().setBlockingAsyncLoads(async);
    for (const Break& broken : breaks) {
      SCOPED_TRACE(broken.what + (async ? " (worker thread)" : ""));
      // Puts the other scene in play, so that a failed load of Camp can be told from one that
      // quietly succeeded.
      ASSERT_EQ(load(1), std::vector<std::string>{});
      if (broken.text.empty()) {
        fs::remove(data_ / broken.file);
      } else {
        write(broken.file, broken.text);
      }
      // Tries twice, because a first failure that left something behind could make the second
      // attempt succeed or give another message.
      for (int attempt = 0; attempt < 2; ++attempt) {
        Log::clear();
        awakeTotal = 0;
        if (async) {
          engine.scenes().loadSceneAsync(0);
        } else {
          engine.scenes().loadScene(0);
        }
        engine.frame(kFrame);
        EXPECT_EQ(errorLines(), std::vector<std::string>{broken.message});
        EXPECT_EQ(engine.scenes().activeBuildIndex(), 1);
        EXPECT_EQ(awakeTotal, 0);
        EXPECT_NE(engine.scenes().activeScene().findByPath("/Post"), nullptr);
      }
      // Writes both files whichever one was broken; the other just gets the text it already has.
      write("scenes/0_Camp.json", campText);
      write("prefabs/Helmet.json", helmetText);
      if (async) {
        engine.scenes().loadSceneAsync(0);
        Log::clear();
        engine.frame(kFrame);
        EXPECT_EQ(errorLines(), std::vector<std::string>{});
      } else {
        ASSERT_EQ(load(0), std::vector<std::string>{});
      }
      // The mended scene must match in full, which also shows that nothing of the broken files was
      // kept.
      EXPECT_EQ(describeScene(engine), mended);
    }
  }
}

// Scenes taking turns, more of them than are kept, each built right every time, with a prefab
// they share edited in the middle.
TEST_F(SceneFileTest, ScenesLoadedInTurnStayRight) {
  write("scenes/0_Camp.json", kCamp);
  write("scenes/1_Yard.json", kYard);
  // Each of the four scenes uses Helmet, Gate through Soldier and the others at least once
  // directly or through Soldier, so one edit of that prefab concerns them all.
  write("scenes/2_Gate.json", R"({"name": "Gate", "objects": [{"prefab": "Soldier"}]})");
  write("scenes/3_Dock.json",
        R"({"name": "Dock", "objects": [{"prefab": "Helmet", "layer": 4}, {"name": "Crane"}]})");
  Engine engine;
  JsonSceneSource source(data_);
  engine.scenes().setSource(&source);
  // What a source that never loaded the scene builds from the files as they are now.
  auto expected = [&](int index) {
    // The engine holds the address of the source it was given, so it gets the old one back before
    // the fresh one goes out of scope. The scene built from the fresh source stays in play until
    // the next load.
    JsonSceneSource fresh(data_);
    engine.scenes().setSource(&fresh);
    engine.scenes().loadScene(index);
    engine.frame(kFrame);
    engine.scenes().setSource(&source);
    return describeScene(engine);
  };
  // First two scenes alternate and can be served from what is kept, then the other two push in.
  // With room for three, loading scene 3 at turn 5 drops scene 0, the one unused for longest, so
  // turn 6 has to read it anew. The later turns mix both situations after the prefab has changed.
  const int turns[] = {0, 1, 0, 1, 2, 3, 0, 1, 3, 2, 2, 0};
  for (std::size_t turn = 0; turn < std::size(turns); ++turn) {
    const int index = turns[turn];
    SCOPED_TRACE("turn " + std::to_string(turn) + ": scene " + std::to_string(index));
    // The edit comes before the expected result is made, so both sources are asked about the same
    // files.
    if (turn == 7) {
      write("prefabs/Helmet.json",
            R"({"name": "Helmet", "components": [{"type": "Probe", "label": "visor"}]})");
    }
    // Has to run before the load under test, since it puts a scene of its own in play.
    const std::vector<std::string> want = expected(index);
    Log::clear();
    engine.scenes().loadScene(index);
    engine.frame(kFrame);
    ASSERT_EQ(errorLines(), std::vector<std::string>{});
    ASSERT_EQ(engine.scenes().activeBuildIndex(), index);
    EXPECT_EQ(describeScene(engine), want);
  }
}

// The reader hands out a kept document while its files read the same, and keeps the few scenes
// used last.
TEST_F(SceneFileTest, KeptScenesAreTheLastFewUsed) {
  // Four scenes, one more than are kept, all built on Soldier and thus on Helmet.
  const std::vector<std::string> names = {"A", "B", "C", "D"};
  for (const std::string& name : names) {
    write("scenes/" + name + ".json",
          R"({"name": ")" + name + R"(", "objects": [{"prefab": "Soldier"}]})");
  }
  // These two are what lasts from read to read, since each read makes a reader of its own.
  PrefabTemplates templates;
  KeptScenes kept;
  // Holding the last document of each scene keeps its memory in use, so a newly read document
  // cannot get the same address and be taken for the kept one.
  std::map<std::string, std::shared_ptr<const SceneDocument>> last;
  // True when the scene came from the kept document of its last read.
  auto read = [&](const std::string& name) {
    SceneFileReader reader(data_, &templates, &kept);
    std::shared_ptr<const SceneDocument> document = reader.sharedScene(name + ".json", name);
    EXPECT_NE(document, nullptr) << reader.error();
    // On the first read of a name the map supplies an empty pointer, which differs from the
    // document, so the answer is false.
    const bool same = document == last[name];
    last[name] = document;
    return same;
  };
  EXPECT_FALSE(read("A"));
  EXPECT_TRUE(read("A"));
  EXPECT_FALSE(read("B"));
  EXPECT_FALSE(read("C"));
  // This read also makes A the most recently used, leaving B as the oldest. D then pushes out B,
  // and reading B again pushes out C, so A and D are still there for the last two checks.
  EXPECT_TRUE(read("A")) << "three are kept";
  EXPECT_FALSE(read("D"));
  EXPECT_FALSE(read("B")) << "the least recently used was dropped";
  EXPECT_TRUE(read("A"));
  EXPECT_TRUE(read("D"));

  // The scenes do not name Helmet themselves; it is reached through Soldier. A changed file two
  // steps away must still make the kept document stale, and the version read next is kept in turn.
  write("prefabs/Helmet.json", R"({"name": "Helmet"})");
  EXPECT_FALSE(read("A"));
  EXPECT_TRUE(read("A"));
  kept.clear();
  EXPECT_FALSE(read("A"));

  // A scene that no longer reads drops what was kept of it.
  write("scenes/A.json", "[");
  SceneFileReader broken(data_, &templates, &kept);
  EXPECT_EQ(broken.sharedScene("A.json", "A"), nullptr);
  // The scene was kept a moment ago, so finding nothing shows that the failed read removed it.
  EXPECT_EQ(kept.find("A.json"), nullptr);
}

// Makes prefabs while a scene is in play, below a parent and as roots, and checks that a failed
// attempt returns null, logs one line and leaves the scene as it was.
TEST_F(SceneFileTest, PrefabsAreMadeWhileTheGameRuns) {
  write("scenes/0_Arena.json",
        R"({"name": "Arena", "objects": [{"name": "Holder", "components": [{"type": "Tally"}]}]})");
  // A path with a leading "/" is looked up in the scene in play, so this prefab can refer to an
  // object outside itself.
  write("prefabs/Pointer.json",
        R"({"name": "Pointer", "components": [{"type": "Probe", "target": "/Holder",
            "tally": "/Holder"}]})");
  // The file reads well but its reference leads nowhere. The error lies in a child, so it is found
  // only when there is something to clean up.
  write("prefabs/Broken.json", R"({"name": "Broken", "children": [{"name": "Inner",
            "components": [{"type": "Probe", "target": "./Missing"}]}]})");
  write("prefabs/Huge.json",
        R"({"name": "Huge", "components": [{"type": "Probe", "ratio": 1e400}]})");
  Engine engine;
  JsonSceneSource source(data_);
  engine.scenes().setSource(&source);
  engine.scenes().loadScene(0);
  engine.frame(kFrame);
  GameObject& holder = objectAt(engine, "/Holder");

  GameObject* first = source.prefabs().instantiate("Soldier", &holder.transform());
  // A second instance from the same prefab, to show that each gets references to its own Gun and
  // not to that of the first.
  GameObject* second = source.prefabs().instantiate("Soldier", &holder.transform());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->parent(), &holder);
  EXPECT_TRUE(first->activeInHierarchy());
  for (GameObject* soldier : {first, second}) {
    const Probe& probe = *soldier->getComponent<Probe>();
    GameObject* gun = &soldier->transform().find("Gun")->gameObject();
    // No frame has run since instantiate(), so the object must already be awake when the call
    // returns, with its fields and references set.
    EXPECT_EQ(probe.awakeCount, 1);
    EXPECT_EQ(probe.countAtAwake, 5);
    EXPECT_EQ(probe.targetAtAwake, gun);
    EXPECT_EQ(probe.tally.get(), gun->getComponent<Tally>());
  }

  // InstantiatePrefab is a free function and takes no library, so one has to be made current
  // first. It is unset right after, which the last check of this test depends on.
  PrefabLibrary::setCurrent(&source.prefabs());
  GameObject* pointer = InstantiatePrefab("Pointer");
  PrefabLibrary::setCurrent(nullptr);
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->parent(), nullptr);
  // Without a parent the new object becomes a root of the active scene.
  EXPECT_EQ(pointer->scene(), &engine.scenes().activeScene());
  EXPECT_EQ(pointer->getComponent<Probe>()->target.get(), &holder);
  EXPECT_EQ(pointer->getComponent<Probe>()->tally.get(), holder.getComponent<Tally>());
  EXPECT_EQ(errorLines(), std::vector<std::string>{});

  // Counted after the successful calls, so that anything the failing calls leave behind shows up
  // as a difference.
  const std::size_t roots = engine.scenes().activeScene().roots().size();
  const std::size_t children = holder.children().size();
  awakeTotal = 0;
  EXPECT_EQ(source.prefabs().instantiate("Ghost", &holder.transform()), nullptr);
  EXPECT_EQ(source.prefabs().instantiate("Broken", &holder.transform()), nullptr);
  EXPECT_EQ(source.prefabs().instantiate("Broken"), nullptr);
  EXPECT_EQ(source.prefabs().instantiate("Huge", &holder.transform()), nullptr);
  // One line for each of the four failed calls, in order. Broken is tried below a parent and as a
  // root, and its message is the same both times, as the path in it starts at the prefab.
  EXPECT_EQ(
      errorLines(),
      (std::vector<std::string>{
          R"(prefab "Ghost" not found (data/prefabs/Ghost.json))",
          R"(Prefab file data/prefabs/Broken.json: object /Broken/Inner: Probe.target: no object at "./Missing")",
          R"(Prefab file data/prefabs/Broken.json: object /Broken/Inner: Probe.target: no object at "./Missing")",
          "Prefab file data/prefabs/Huge.json: malformed JSON: number overflow parsing '1e400'"}));
  // The objects of a failed prefab must not wake, not even those that were right in themselves.
  EXPECT_EQ(awakeTotal, 0);
  EXPECT_EQ(holder.children().size(), children);
  EXPECT_EQ(engine.scenes().activeScene().roots().size(), roots);
  // No library is current any more, so the call gives null although Soldier.json is there.
  EXPECT_EQ(InstantiatePrefab("Soldier"), nullptr);
}

}  // namespace
}  // namespace engine
