#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "app/game_host.h"
#include "app/script_arguments.h"
#include "app/script_object_queries.h"
#include "platform/engine/math/vector.h"

namespace engine {
class GameObject;
class Selectable;
}  // namespace engine

namespace app {

// How a command went: a failure says what was expected and what was found instead.
struct Outcome {
  bool ok = true;
  std::string failure;

  static Outcome pass() { return {}; }
  static Outcome fail(std::string failure) { return {false, std::move(failure)}; }
};

// A command with its arguments read and checked, ready to run.
using Action = std::function<Outcome()>;

// What the script commands do to the running game. Frames advance by the host's fixed step;
// dumps go to `out`.
class Commands {
 public:
  Commands(GameHost& host, std::ostream& out) : host_(host), out_(out), queries_(host, out) {}

  // Registered fields and operations, sounds started and addresses opened.
  ObjectQueries& queries() { return queries_; }

  Outcome frames(std::int64_t count);
  // Frames until `seconds` of game time have passed; while the time scale is 0 each frame counts
  // as one frame time.
  Outcome seconds(double seconds);
  Outcome untilScene(int buildIndex, double timeoutSeconds);

  Outcome click(const std::string& path);
  Outcome slider(const std::string& path, double value);
  Outcome toggle(const std::string& path, bool on);

  Outcome expectText(const std::string& path, const std::string& text);
  Outcome expectActive(const std::string& path, bool active);
  Outcome expectInteractable(const std::string& path, bool interactable);
  Outcome expectScene(int buildIndex);
  Outcome expectPref(const std::string& key, const std::string& value);
  Outcome expectLog(const std::string& line);
  Outcome expectNoLog(const std::string& line);

  Outcome setIntPref(const std::string& key, std::int32_t value);
  Outcome setFloatPref(const std::string& key, float value);
  Outcome deletePrefs();
  Outcome loadScene(int buildIndex);

  // The ad on screen: its close button, a tap on it, and what is showing ("interstitial",
  // "rewarded", "banner" with no full-screen ad over it, or "none").
  // The game asked to end (Exit, then Quit).
  Outcome expectQuit();
  Outcome closeAd();
  Outcome clickAd();
  Outcome expectAd(const std::string& kind);

  // The game's named input as a player would hold it: a button held or let go, an axis held at a
  // value (a stick), until changed.
  Outcome holdButton(const std::string& name, bool held);
  Outcome holdAxis(const std::string& name, float value);

  Outcome dumpTree();
  Outcome dumpPrefs();
  Outcome dumpLog();

 private:
  // One frame of the game, with the sounds it started noted.
  void step();
  engine::GameObject* findObject(const std::string& path, Outcome& outcome);
  // The widget of type W at `path`, when a player could use it; null with `outcome` saying why
  // not.
  template <class W>
  W* usableControl(const std::string& path, Outcome& outcome);
  // Checks that a tap at the centre of the widget's rect reaches it, and gives that point.
  Outcome reach(engine::Selectable& widget, const std::string& path, engine::Vector2& point);
  Outcome tap(engine::Selectable& widget, const std::string& path);
  void dumpObject(const engine::GameObject& object);

  GameHost& host_;
  std::ostream& out_;
  ObjectQueries queries_;
};

// One row of the command table: the name, the arguments it takes, and how to read them into an
// Action. Adding a command is adding a row (and, usually, a method of Commands).
struct CommandEntry {
  std::string_view name;
  std::string_view arguments;  // as in "click PATH", for messages
  std::size_t minimum;
  std::size_t maximum;
  // Called with a count of arguments within [minimum, maximum]; a wrong argument is left in
  // `arguments` and the Action returned is dropped.
  Action (*bind)(Commands& commands, Arguments& arguments);
};

std::span<const CommandEntry> commandTable();
// Null for a name that is not a command.
const CommandEntry* findCommand(std::string_view name);

}  // namespace app
