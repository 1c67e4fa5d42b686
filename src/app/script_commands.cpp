/*
 * Turns script commands into actions on the running game and reports each one as an Outcome. A row
 * of the command table reads its arguments first and returns an Action; running that Action later
 * calls a method of Commands or of its ObjectQueries. The Actions refer to the Commands object, so
 * it must outlive them. Commands that operate a widget find it, check that it is usable and check
 * that a tap would reach it before they change anything, so a failure names the first obstacle
 * met. Frames run through step, while the expect commands look at the state as it stands and run
 * no frame.
 */
#include "app/script_commands.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/script.h"
#include "app/script_describe.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/input.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/ui/ui_input.h"
#include "platform/kits/local_ad_service.h"

namespace app {
namespace {

using engine::GameObject;

// Game time sums float frame deltas; a shortfall this small is rounding, not a missing frame.
constexpr double kTimeSlack = 1e-6;

// Ads and UI are both tested at this one point, so a widget whose centre is covered counts as out
// of reach even when its edges are free.
engine::Vector2 tapPoint(const GameObject& object) {
  return engine::RectTransform::frameOf(object).screenRect().center();
}

// Call this only once the ads are known to cover the point: with no full-screen ad it names the
// banner without checking that one is visible.
std::string adOnTop(const engine::AdScreen& ads) {
  switch (ads.fullScreen) {
    case engine::FullScreenAd::Interstitial:
      return "the full-screen interstitial ad (close-ad closes it)";
    case engine::FullScreenAd::RewardedVideo:
      return "the full-screen rewarded video ad (close-ad closes it)";
    case engine::FullScreenAd::None:
      break;
  }
  return "the banner ad";
}

}  // namespace

// On a miss this returns null and fills `outcome` with a failure; on a hit it leaves `outcome`
// untouched. Callers therefore test the pointer and return `outcome` only when it is null.
GameObject* Commands::findObject(const std::string& path, Outcome& outcome) {
  GameObject* object = host_.scenes().findByPath(path);
  if (object == nullptr) {
    outcome = Outcome::fail("expected an object at " + path + ", found none" +
                            missingHint(host_.scenes(), path));
  }
  return object;
}

// The checks run from the outside in: the object exists, is active, has the component, and the
// component is enabled and interactable. The first that fails writes the message, so a later one
// is reported only when all before it hold.
template <class W>
W* Commands::usableControl(const std::string& path, Outcome& outcome) {
  GameObject* object = findObject(path, outcome);
  if (object == nullptr) {
    return nullptr;
  }
  const std::string& what = engine::classOf<W>().name();
  // The hierarchy state is what counts, since an object that is switched on under an inactive
  // parent is still not on screen; activity() tells the two cases apart in the message.
  if (!object->activeInHierarchy()) {
    outcome = Outcome::fail("expected " + path + " to be active, found it " + activity(*object));
    return nullptr;
  }
  W* widget = object->getComponent<W>();
  if (widget == nullptr) {
    outcome =
        Outcome::fail("expected a " + what + " on " + path + ", found " + componentNames(*object));
    return nullptr;
  }
  if (!widget->enabled()) {
    outcome =
        Outcome::fail("expected the " + what + " of " + path + " to be enabled, found it disabled");
    return nullptr;
  }
  if (!widget->interactable()) {
    outcome = Outcome::fail("expected the " + what + " of " + path +
                            " to be interactable, found it not interactable");
    return nullptr;
  }
  return widget;
}

// `at` is set before any check, so it holds the tap point on failure too. Nothing in the game is
// changed here; tap and slider act only after this passes.
Outcome Commands::reach(engine::Selectable& widget, const std::string& path, engine::Vector2& at) {
  at = tapPoint(widget.gameObject());
  const std::string expected = "expected a tap at " + point(at) + " to reach " + path;
  // The ads are drawn over every canvas, so a real tap there never reaches the UI.
  const engine::AdScreen& ads = host_.services().ads().screen();
  if (ads.covers(at)) {
    return Outcome::fail(expected + ", found " + adOnTop(ads) + " on top");
  }
  const engine::UiHit hit = engine::UiInput::raycast(at);
  // The widget is compared by address, so another control of the same class lying over it does not
  // pass. The graphic that was hit may belong to a different object than the widget, such as a
  // label inside a button.
  if (hit.selectable == &widget) {
    return Outcome::pass();
  }
  if (hit.graphic == nullptr) {
    return Outcome::fail(expected + ", found nothing there that takes taps");
  }
  // The graphic is named first because it is what lies under the tap. The control it belongs to is
  // added only when that sits on another object, which gives for example "the Text of
  // /Menu/Play/Label (in the Button of /Menu/Play)".
  std::string top = "the " + className(*hit.graphic) + " of " + hit.graphic->gameObject().path();
  if (hit.selectable != nullptr && &hit.selectable->gameObject() != &hit.graphic->gameObject()) {
    top += " (in the " + className(*hit.selectable) + " of " + hit.selectable->gameObject().path() +
           ")";
  }
  return Outcome::fail(expected + ", found " + top + " on top");
}

// Sends a real tap through the UI input instead of calling the widget, so whatever the game has
// attached to the tap runs as it would for a player.
Outcome Commands::tap(engine::Selectable& widget, const std::string& path) {
  engine::Vector2 at;
  if (Outcome reached = reach(widget, path, at); !reached.ok) {
    return reached;
  }
  // Reaching the widget is not enough: the input must also report this same widget as the one that
  // acted. Otherwise a tap that was dropped would pass as a click.
  if (engine::UiInput::tapAt(at) != &widget) {
    return Outcome::fail("expected the tap at " + point(at) + " to act on " + path +
                         ", found it ignored");
  }
  return Outcome::pass();
}

// Commands that advance the game must come through here and not call host_.frame() directly, or
// the sounds of those frames would be missing from what expect-sound and expect-no-sound look at.
void Commands::step() {
  host_.frame();
  queries_.noteSounds();
}

// A count of zero runs nothing and passes.
Outcome Commands::frames(std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i) {
    step();
  }
  return Outcome::pass();
}

// Measures game time and not frames, so with a time scale of 0.5 about twice as many frames run
// for the same number of seconds.
Outcome Commands::seconds(double seconds) {
  const engine::Clock& clock = host_.engine().clock();
  double elapsed = 0;
  // Example: in a wait of 1 second, a sum of 0.9999995 is short by 5e-7, which is less than
  // kTimeSlack, so the loop ends instead of running one frame too many.
  while (elapsed + kTimeSlack < seconds) {
    // `clock` is a reference and moves on with the frame, so the time has to be copied before the
    // step.
    const double before = clock.time();
    step();
    // A frame in which game time stood still (time scale 0) counts as one frame time, so that a
    // paused game still gets its frames.
    const double advanced = clock.time() - before;
    // Adding a positive amount on each pass is also what lets the loop end when the game is
    // paused.
    elapsed += advanced > 0 ? advanced : GameHost::kFrameSeconds;
  }
  return Outcome::pass();
}

// The timeout is turned into a fixed number of frames, so it does not depend on the time scale or
// on how fast the machine runs them. If the scene is already active, no frame runs.
Outcome Commands::untilScene(int buildIndex, double timeoutSeconds) {
  // A part of a frame counts as a whole one. The small subtraction absorbs rounding in the
  // product: 3.0000000000000004 gives 3 frames and not 4.
  const auto limit =
      static_cast<std::int64_t>(std::ceil(timeoutSeconds * GameHost::kFramesPerSecond - 1e-9));
  // The scene is tested before the limit, so one that arrives in the last allowed frame still
  // passes. With a limit of 2 the scene is looked at three times: before the first frame and after
  // each of the two.
  for (std::int64_t ran = 0; host_.scenes().activeBuildIndex() != buildIndex; ++ran) {
    if (ran == limit) {
      return Outcome::fail("expected scene " + std::to_string(buildIndex) + " within " +
                           number(timeoutSeconds) + " s (" + std::to_string(limit) +
                           " frames), found " + sceneLabel(host_.scenes()) + " still in place");
    }
    step();
  }
  return Outcome::pass();
}

Outcome Commands::click(const std::string& path) {
  Outcome outcome;
  engine::Button* button = usableControl<engine::Button>(path, outcome);
  // `outcome` carries a message only when the lookup returned null; otherwise the result of the
  // tap is the answer.
  return button != nullptr ? tap(*button, path) : outcome;
}

Outcome Commands::slider(const std::string& path, double value) {
  Outcome outcome;
  engine::Slider* slider = usableControl<engine::Slider>(path, outcome);
  if (slider == nullptr) {
    return outcome;
  }
  // An out-of-range value is refused here, before the slider sees it, so the script learns of its
  // mistake and does not carry on with some other value. Both ends of the range are allowed.
  if (value < slider->minValue() || value > slider->maxValue()) {
    return Outcome::fail("expected a value from " + number(slider->minValue()) + " to " +
                         number(slider->maxValue()) + " for " + path + ", found " + number(value));
  }
  // Example: 2.5 differs from its floor, 2, and is refused, while 3 equals its floor and goes on.
  if (slider->wholeNumbers() && value != std::floor(value)) {
    return Outcome::fail("expected a whole number for " + path +
                         " (it takes whole numbers), found " + number(value));
  }
  engine::Vector2 at;
  // No tap is sent to the slider, but its centre must still be free, so a script cannot move a
  // slider that is hidden behind an ad or another control.
  if (Outcome reached = reach(*slider, path, at); !reached.ok) {
    return reached;
  }
  // The value is set directly, without dragging the handle, which avoids working out a screen
  // position for it.
  slider->setValue(static_cast<float>(value));
  return Outcome::pass();
}

Outcome Commands::toggle(const std::string& path, bool on) {
  Outcome outcome;
  engine::Toggle* toggle = usableControl<engine::Toggle>(path, outcome);
  if (toggle == nullptr) {
    return outcome;
  }
  // A tap flips the toggle, so tapping one that is already right would turn it wrong. This early
  // pass also skips the reach check: a covered toggle passes if it already has the wanted state.
  if (toggle->isOn() == on) {
    return Outcome::pass();
  }
  if (Outcome tapped = tap(*toggle, path); !tapped.ok) {
    return tapped;
  }
  // The state is read again because code that reacts to the tap may have set it back. With only
  // two states, the one found must be the opposite of the one wanted, which is why the message
  // needs no second read.
  if (toggle->isOn() != on) {
    return Outcome::fail(std::string("expected the Toggle of ") + path + " to be " +
                         (on ? "on" : "off") + " after the tap, found it " + (on ? "off" : "on"));
  }
  return Outcome::pass();
}

// Uses findObject and not usableControl, so the text of an inactive object or a disabled label can
// be checked as well. The whole text must match; a part of it is not enough.
Outcome Commands::expectText(const std::string& path, const std::string& text) {
  Outcome outcome;
  const GameObject* object = findObject(path, outcome);
  if (object == nullptr) {
    return outcome;
  }
  const auto* label = object->getComponent<engine::Text>();
  if (label == nullptr) {
    return Outcome::fail("expected a Text on " + path + ", found " + componentNames(*object));
  }
  if (label->text() != text) {
    return Outcome::fail("expected the text " + quoteArgument(text) + ", found " +
                         quoteArgument(label->text()));
  }
  return Outcome::pass();
}

// Expecting false passes for an object that is switched on itself but has an inactive parent.
Outcome Commands::expectActive(const std::string& path, bool active) {
  Outcome outcome;
  const GameObject* object = findObject(path, outcome);
  if (object == nullptr) {
    return outcome;
  }
  if (object->activeInHierarchy() != active) {
    return Outcome::fail("expected " + path + " to be " + (active ? "active" : "inactive") +
                         " in the hierarchy, found it " + activity(*object));
  }
  return Outcome::pass();
}

// Looks only at the widget's interactable state, not at whether it is active, enabled or covered;
// click can therefore still fail on a widget that passes here.
Outcome Commands::expectInteractable(const std::string& path, bool interactable) {
  Outcome outcome;
  const GameObject* object = findObject(path, outcome);
  if (object == nullptr) {
    return outcome;
  }
  // The lookup goes through the common base class, so one command serves the different kinds of
  // control; className gives the real class for the message.
  const auto* widget = object->getComponent<engine::Selectable>();
  if (widget == nullptr) {
    return Outcome::fail("expected a Button, Slider or Toggle on " + path + ", found " +
                         componentNames(*object));
  }
  if (widget->interactable() != interactable) {
    return Outcome::fail("expected the " + className(*widget) + " of " + path + " to be " +
                         (interactable ? "interactable" : "not interactable") + ", found it " +
                         (interactable ? "not interactable" : "interactable"));
  }
  return Outcome::pass();
}

// Checks at once and runs no frame. A script that expects a scene change still to come needs
// until-scene instead.
Outcome Commands::expectScene(int buildIndex) {
  if (host_.scenes().activeBuildIndex() != buildIndex) {
    return Outcome::fail("expected scene " + std::to_string(buildIndex) + ", found " +
                         sceneLabel(host_.scenes()));
  }
  return Outcome::pass();
}

// `value` stays text because the kind of the stored entry decides how it is read: as a double
// against an int, as a float against a float.
Outcome Commands::expectPref(const std::string& key, const std::string& value) {
  double wanted = 0;
  // The result of the parse is not tested here because the expect-pref row has already read the
  // same argument as a number. A new caller must check its text in the same way.
  parseFinite(value, wanted);
  const auto entries = host_.store().entries();
  const auto entry = std::find_if(entries.begin(), entries.end(),
                                  [&](const engine::SettingEntry& e) { return e.key == key; });
  const std::string expected = "expected " + quoteArgument(key) + " to hold " + value;
  // A key that was never stored counts as 0, so expecting 0 passes and any other number fails.
  if (entry == entries.end()) {
    return wanted == 0 ? Outcome::pass()
                       : Outcome::fail(expected + ", found no such key (it reads 0)");
  }
  if (entry->kind == engine::SettingKind::Int) {
    // Compared as doubles so that a fraction cannot match by being cut off: 2.5 does not equal a
    // stored 2.
    return wanted == static_cast<double>(entry->intValue)
               ? Outcome::pass()
               : Outcome::fail(expected + ", found the int " + std::to_string(entry->intValue));
  }
  // The text is read again as a float because the double nearest to 0.1 differs from the float
  // nearest to 0.1. Comparing the stored float with `wanted` would fail for a value set from the
  // very same text.
  float wantedFloat = 0;
  parseFloat(value, wantedFloat);
  return wantedFloat == entry->floatValue
             ? Outcome::pass()
             : Outcome::fail(expected + ", found the float " + number(entry->floatValue));
}

Outcome Commands::expectLog(const std::string& line) {
  if (engine::Log::contains(line)) {
    return Outcome::pass();
  }
  const auto& lines = engine::Log::lines();
  // Serves the message only: a line that merely contains the text still fails the command, but
  // showing the first such line helps to spot a missing prefix or ending.
  const auto similar = std::find_if(lines.begin(), lines.end(), [&](const engine::LogLine& l) {
    return l.text.find(line) != std::string::npos;
  });
  std::string found = "found none among " + std::to_string(lines.size()) + " lines";
  if (similar != lines.end()) {
    found += " (the nearest holds it: " + quoteArgument(similar->text) + ")";
  }
  return Outcome::fail("expected a log line " + quoteArgument(line) + ", " + found);
}

// The count is not limited to lines written since the previous command, so a line logged early in
// the run still fails a check made much later.
Outcome Commands::expectNoLog(const std::string& line) {
  const std::size_t times = engine::Log::count(line);
  if (times == 0) {
    return Outcome::pass();
  }
  return Outcome::fail("expected no log line " + quoteArgument(line) + ", found it " +
                       (times == 1 ? std::string("once") : std::to_string(times) + " times"));
}

// The kind written here decides how expect-pref later compares the key, so setIntPref and
// setFloatPref are not interchangeable even for a whole number.
Outcome Commands::setIntPref(const std::string& key, std::int32_t value) {
  if (!host_.store().setInt(key, value)) {
    return Outcome::fail("the settings store refused to store \"" + key + "\" (see the log)");
  }
  return Outcome::pass();
}

Outcome Commands::setFloatPref(const std::string& key, float value) {
  if (!host_.store().setFloat(key, value)) {
    return Outcome::fail("the settings store refused to store \"" + key + "\" (see the log)");
  }
  return Outcome::pass();
}

Outcome Commands::deletePrefs() {
  if (!host_.store().deleteAll()) {
    return Outcome::fail("the settings store refused to delete its keys (see the log)");
  }
  return Outcome::pass();
}

Outcome Commands::loadScene(int buildIndex) {
  engine::SceneManager& scenes = host_.scenes();
  // Checked when the command runs and not when its arguments are read, since the number of scenes
  // comes from the running game. With 4 scenes the highest index allowed is 3.
  if (buildIndex >= scenes.sceneCount()) {
    return Outcome::fail("expected a build index below " + std::to_string(scenes.sceneCount()) +
                         " (the scenes in the build list), found " + std::to_string(buildIndex));
  }
  // Remembers where the log ended so that a failure quotes only an error written during this load,
  // not an older one.
  const std::size_t logged = engine::Log::lines().size();
  scenes.loadScene(buildIndex);
  // The request is given one frame to take effect before the result is judged.
  step();
  if (scenes.activeBuildIndex() == buildIndex) {
    return Outcome::pass();
  }
  std::string failure = "expected scene " + std::to_string(buildIndex) + " to load, found " +
                        sceneLabel(scenes) + " still in place";
  const auto& lines = engine::Log::lines();
  // Example: with 12 lines before and 15 after, entries 12 to 14 are searched. The min keeps the
  // start within the list should the log have become shorter in the meantime. Only the first error
  // is quoted.
  for (std::size_t i = std::min(logged, lines.size()); i < lines.size(); ++i) {
    if (lines[i].level == engine::LogLevel::Error) {
      failure += ": " + lines[i].text;
      break;
    }
  }
  return Outcome::fail(failure);
}

// Only changes the input state and runs no frame, so the game can react no sooner than the next
// command that runs one. The button stays held across commands until a script lets it go.
Outcome Commands::holdButton(const std::string& name, bool held) {
  engine::Input::feed().setButton(engine::Input::button(name), engine::InputSource::Controller,
                                  held);
  return Outcome::pass();
}

// The value is passed on as it is; the range from -1 to 1 is enforced by the axis row of the
// table, so another caller has to keep to it.
Outcome Commands::holdAxis(const std::string& name, float value) {
  engine::Input::feed().setAxis(engine::Input::axis(name), engine::InputSource::Controller, value);
  return Outcome::pass();
}

// Reads the request to quit, which the game may have made in any earlier frame.
Outcome Commands::expectQuit() {
  return host_.engine().quitRequested()
             ? Outcome::pass()
             : Outcome::fail("expected the game to have quit, found it still running");
}

// Closing and checking are one call: its false result is the sign that there was no ad to close.
Outcome Commands::closeAd() {
  return host_.services().ads().closeShownAd()
             ? Outcome::pass()
             : Outcome::fail("expected a full-screen ad to close, found none on screen");
}

Outcome Commands::clickAd() {
  return host_.services().ads().clickShownAd()
             ? Outcome::pass()
             : Outcome::fail("expected an interstitial ad to tap, found none on screen");
}

// A full-screen ad hides the banner in this answer: with an interstitial over a visible banner,
// "interstitial" passes and "banner" fails. The words must stay the same as those the expect-ad
// row accepts.
Outcome Commands::expectAd(const std::string& kind) {
  const engine::AdScreen& screen = host_.services().ads().screen();
  std::string shown;
  switch (screen.fullScreen) {
    case engine::FullScreenAd::Interstitial:
      shown = "interstitial";
      break;
    case engine::FullScreenAd::RewardedVideo:
      shown = "rewarded";
      break;
    case engine::FullScreenAd::None:
      shown = screen.bannerVisible ? "banner" : "none";
      break;
  }
  return shown == kind
             ? Outcome::pass()
             : Outcome::fail("expected the ad screen to show " + kind + ", found " + shown);
}

// Writes the object, then its children, depth first. Each line carries the full path, which can be
// copied into a command, so no indentation for depth is needed.
void Commands::dumpObject(const GameObject& object) {
  out_ << "  " << object.path() << "  " << activity(object);
  bool first = true;
  for (const auto& component : object.components()) {
    // Components already marked as destroyed can still be in the list; they are left out, as in
    // componentNames, so dumps and failure messages agree.
    if (component->isDestroyed()) {
      continue;
    }
    out_ << (first ? "  " : ", ") << className(*component);
    first = false;
    if (!component->enabled()) {
      out_ << " (disabled)";
    }
    // The text is quoted by the same function that expectText uses in its messages, so the two can
    // be compared directly.
    if (const auto* text = dynamic_cast<const engine::Text*>(component.get())) {
      out_ << ' ' << quoteArgument(text->text());
    }
  }
  out_ << '\n';
  for (const auto& child : object.children()) {
    dumpObject(*child);
  }
}

// Lists the active scene first and then the persistent objects, which live in a scene of their own
// and would otherwise be missing from the dump. Inactive objects are listed too, marked as such.
Outcome Commands::dumpTree() {
  engine::SceneManager& scenes = host_.scenes();
  out_ << sceneLabel(scenes) << '\n';
  for (const auto& root : scenes.activeScene().roots()) {
    dumpObject(*root);
  }
  out_ << "persistent objects\n";
  const auto persistent = scenes.persistentScene().roots();
  if (persistent.empty()) {
    out_ << "  (none)\n";
  }
  for (const auto& root : persistent) {
    dumpObject(*root);
  }
  // Flushed so that the dump is complete in the output even if a later command ends the run
  // abruptly.
  out_.flush();
  return Outcome::pass();
}

Outcome Commands::dumpPrefs() {
  out_ << host_.store().dump();
  out_.flush();
  return Outcome::pass();
}

// The prefix for warnings and errors is added for the reader and is not part of the logged text,
// so it must be left out when a line is copied into expect-log.
Outcome Commands::dumpLog() {
  for (const engine::LogLine& line : engine::Log::lines()) {
    switch (line.level) {
      case engine::LogLevel::Info:
        break;
      case engine::LogLevel::Warning:
        out_ << "warning: ";
        break;
      case engine::LogLevel::Error:
        out_ << "error: ";
        break;
    }
    out_ << line.text << '\n';
  }
  out_.flush();
  return Outcome::pass();
}

namespace {

// Each row holds the name, the argument text for messages, the smallest and largest argument
// count, and the bind function. The outer lambdas capture nothing, which lets them convert to the
// plain function pointer in CommandEntry. The inner ones copy what they read, because `a` need not
// exist any more when the Action runs, and refer only to `c`.
constexpr CommandEntry kCommands[] = {
    {"frames", "N", 1, 1,
     [](Commands& c, Arguments& a) -> Action {
       const std::int64_t count = a.count(0);
       return [&c, count] { return c.frames(count); };
     }},
    {"seconds", "S", 1, 1,
     [](Commands& c, Arguments& a) -> Action {
       const double seconds = a.duration(0);
       return [&c, seconds] { return c.seconds(seconds); };
     }},
    {"until-scene", "N [S]", 1, 2,
     [](Commands& c, Arguments& a) -> Action {
       constexpr double kDefaultTimeout = 30;
       const int index = a.buildIndex(0);
       // The second argument is optional, so it may be read only after has() confirms it; without
       // it the wait is limited to 30 seconds.
       const double timeout = a.has(1) ? a.duration(1) : kDefaultTimeout;
       return [&c, index, timeout] { return c.untilScene(index, timeout); };
     }},
    {"click", "PATH", 1, 1,
     [](Commands& c, Arguments& a) -> Action {
       const std::string path = a.path(0);
       return [&c, path] { return c.click(path); };
     }},
    {"slider", "PATH VALUE", 2, 2,
     [](Commands& c, Arguments& a) -> Action {
       const std::string path = a.path(0);
       const double value = a.number(1);
       return [&c, path, value] { return c.slider(path, value); };
     }},
    {"toggle", "PATH on|off", 2, 2,
     [](Commands& c, Arguments& a) -> Action {
       const std::string path = a.path(0);
       const bool on = a.choice(1, "on", "off");
       return [&c, path, on] { return c.toggle(path, on); };
     }},
    {"expect-text", "PATH \"TEXT\"", 2, 2,
     [](Commands& c, Arguments& a) -> Action {
       const std::string path = a.path(0);
       const std::string text = a.text(1);
       return [&c, path, text] { return c.expectText(path, text); };
     }},
    {"expect-active", "PATH true|false", 2, 2,
     [](Commands& c, Arguments& a) -> Action {
       const std::string path = a.path(0);
       const bool active = a.choice(1, "true", "false");
       return [&c, path, active] { return c.expectActive(path, active); };
     }},
    {"expect-interactable", "PATH true|false", 2, 2,
     [](Commands& c, Arguments& a) -> Action {
       const std::string path = a.path(0);
       const bool interactable = a.choice(1, "true", "false");
       return [&c, path, interactable] { return c.expectInteractable(path, interactable); };
     }},
    {"expect-scene", "N", 1, 1,
     [](Commands& c, Arguments& a) -> Action {
       const int index = a.buildIndex(0);
       return [&c, index] { return c.expectScene(index); };
     }},
    {"expect-pref", "KEY VALUE", 2, 2,
     [](Commands& c, Arguments& a) -> Action {
       const std::string key = a.text(0);
       // Called only for its check, so that text that is not a number is reported while arguments
       // are read. The number itself is dropped because expectPref needs the original text.
       a.number(1);
       const std::string value = a.text(1);
       return [&c, key, value] { return c.expectPref(key, value); };
     }},
    {"expect-log", "\"LINE\"", 1, 1,
     [](Commands& c, Arguments& a) -> Action {
       const std::string line = a.text(0);
       return [&c, line] { return c.expectLog(line); };
     }},
    {"expect-no-log", "\"LINE\"", 1, 1,
     [](Commands& c, Arguments& a) -> Action {
       const std::string line = a.text(0);
       return [&c, line] { return c.expectNoLog(line); };
     }},
    {"set-pref", "KEY int|float VALUE", 3, 3,
     [](Commands& c, Arguments& a) -> Action {
       const std::string key = a.text(0);
       // choice gives true for the first of its two words, so this branch is "int". The third
       // argument is read only after the kind is known, since the two kinds accept different
       // numbers.
       if (a.choice(1, "int", "float")) {
         const std::int32_t value = a.integer(2);
         return [&c, key, value] { return c.setIntPref(key, value); };
       }
       const float value = a.floatNumber(2);
       return [&c, key, value] { return c.setFloatPref(key, value); };
     }},
    {"delete-prefs", "", 0, 0,
     [](Commands& c, Arguments&) -> Action { return [&c] { return c.deletePrefs(); }; }},
    {"load-scene", "N", 1, 1,
     [](Commands& c, Arguments& a) -> Action {
       const int index = a.buildIndex(0);
       return [&c, index] { return c.loadScene(index); };
     }},
    {"dump-tree", "", 0, 0,
     [](Commands& c, Arguments&) -> Action { return [&c] { return c.dumpTree(); }; }},
    {"dump-prefs", "", 0, 0,
     [](Commands& c, Arguments&) -> Action { return [&c] { return c.dumpPrefs(); }; }},
    {"dump-log", "", 0, 0,
     [](Commands& c, Arguments&) -> Action { return [&c] { return c.dumpLog(); }; }},
    {"call", "PATH Class.Operation [ARGUMENT]", 2, 3,
     [](Commands& c, Arguments& a) -> Action {
       const std::string path = a.path(0);
       const std::string member = a.member(1);
       // An optional keeps "no argument" apart from an argument that is an empty text.
       const std::optional<std::string> argument =
           a.has(2) ? std::optional<std::string>(a.text(2)) : std::nullopt;
       return [&c, path, member, argument] { return c.queries().call(path, member, argument); };
     }},
    {"expect-field", "PATH Class.field VALUE", 3, 3,
     [](Commands& c, Arguments& a) -> Action {
       const std::string path = a.path(0);
       const std::string member = a.member(1);
       const std::string value = a.text(2);
       return [&c, path, member, value] { return c.queries().expectField(path, member, value); };
     }},
    {"dump-object", "PATH", 1, 1,
     [](Commands& c, Arguments& a) -> Action {
       const std::string path = a.path(0);
       return [&c, path] { return c.queries().dumpObject(path); };
     }},
    {"expect-sound", "CLIP", 1, 1,
     [](Commands& c, Arguments& a) -> Action {
       const std::string clip = a.text(0);
       // The flag tells whether the sound is wanted; expect-no-sound makes the same call with
       // false.
       return [&c, clip] { return c.queries().expectSound(clip, true); };
     }},
    {"expect-no-sound", "CLIP", 1, 1,
     [](Commands& c, Arguments& a) -> Action {
       const std::string clip = a.text(0);
       return [&c, clip] { return c.queries().expectSound(clip, false); };
     }},
    {"expect-opened", "ADDRESS", 1, 1,
     [](Commands& c, Arguments& a) -> Action {
       const std::string address = a.text(0);
       return [&c, address] { return c.queries().expectOpened(address); };
     }},
    {"hold", "BUTTON on|off", 2, 2,
     [](Commands& c, Arguments& a) -> Action {
       const std::string name = a.text(0);
       const bool held = a.choice(1, "on", "off");
       return [&c, name, held] { return c.holdButton(name, held); };
     }},
    {"axis", "NAME VALUE", 2, 2,
     [](Commands& c, Arguments& a) -> Action {
       const std::string name = a.text(0);
       const float value = a.floatNumber(1);
       // fail records the error and returns, so an Action is still built below; it is dropped
       // without being run. Both -1 and 1 are accepted.
       if (value < -1.0f || value > 1.0f) {
         a.fail(1, "a value from -1 to 1");
       }
       return [&c, name, value] { return c.holdAxis(name, value); };
     }},
    {"expect-quit", "", 0, 0,
     [](Commands& c, Arguments&) -> Action { return [&c] { return c.expectQuit(); }; }},
    {"close-ad", "", 0, 0,
     [](Commands& c, Arguments&) -> Action { return [&c] { return c.closeAd(); }; }},
    {"click-ad", "", 0, 0,
     [](Commands& c, Arguments&) -> Action { return [&c] { return c.clickAd(); }; }},
    {"expect-ad", "interstitial|rewarded|banner|none", 1, 1,
     [](Commands& c, Arguments& a) -> Action {
       const std::string kind = a.text(0);
       // Checked here so that a misspelt kind is reported as a wrong argument. Without it, the
       // word would match nothing in expectAd and look like a fault of the game.
       if (kind != "interstitial" && kind != "rewarded" && kind != "banner" && kind != "none") {
         a.fail(0, "interstitial, rewarded, banner or none");
       }
       return [&c, kind] { return c.expectAd(kind); };
     }},
};

}  // namespace

// The span points into a constant array that lasts as long as the program, so callers may keep it.
std::span<const CommandEntry> commandTable() {
  return kCommands;
}

// Compares names exactly, including case, and goes through the rows in order, so of two rows with
// the same name only the first could be found. The pointer refers to the table itself and stays
// valid.
const CommandEntry* findCommand(std::string_view name) {
  for (const CommandEntry& entry : kCommands) {
    if (entry.name == name) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace app
