/*
 * Drives the game through a list of levels and reports on them. For each level playLevel has
 * reachLevel work the menus, then alternates a player tick with a game frame until a win, the time
 * limit or a quit request. The menu and level players share one ScreenReader, and the level
 * player's record gathers the outcome from both phases. Limits use the engine's unscaled clock,
 * while frame and run times come from the real one.
 */
#include "app/autoplay/run_director.h"

#include <chrono>
#include <string>

#include "app/game_host.h"

namespace app::autoplay {
namespace {

constexpr int kLevelScreen = 2;
// Game seconds to reach a level through the menus before the run gives up on it.
constexpr double kMenuLimitSeconds = 120;

const char* progressKey(int chapter) {
  return chapter == 1 ? "SceneNumberChapter1" : "SceneNumberChapter2";
}

}  // namespace

// menu_ and player_ are handed screen_, and player_ also controls_, so both must stay declared
// ahead of them in the class: members are built in order of declaration.
RunDirector::RunDirector(GameHost& host, std::vector<LevelId> levels, std::uint32_t seed,
                         std::ostream& out, double levelLimit)
    : host_(host),
      levels_(std::move(levels)),
      levelLimit_(levelLimit),
      screen_(host.scenes()),
      menu_(host.engine(), screen_, host.services().ads()),
      player_(host.engine(), screen_, controls_, seed),
      report_(out) {}

// Menu and level loops both advance the game through here, so frames spent in the menus are timed
// as well.
void RunDirector::frame() {
  const auto start = std::chrono::steady_clock::now();
  host_.frame();
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  frameTimes_.add(spent.count());
}

std::string RunDirector::unlock(const LevelId& level) {
  // The level screen shows the stored chapter, and levels up to its stored progress. A level
  // after one the bot did not win needs the progress of a player who had won that one.
  engine::SettingsStore& store = host_.store();
  std::string note;
  // Raises a stored value but does not lower it, so progress already beyond the level survives.
  // Each change joins the note.
  const auto raise = [&store, &note](int chapter, int progress) {
    if (store.getInt(progressKey(chapter)) < progress) {
      store.setInt(progressKey(chapter), progress);
      note += std::string(note.empty() ? "stored progress set: " : ", ") + progressKey(chapter) +
              " = " + std::to_string(progress);
    }
  };
  // Chapter 2 also needs chapter 1 complete. For chapter 2, level 3, this first raises chapter 1
  // to its full count, then chapter 2 to 3.
  if (level.chapter == 2) {
    raise(1, LevelId::kChapter1Levels);
  }
  raise(level.chapter, level.level);
  store.setInt("ChapterNumber", level.chapter);
  return note;
}

bool RunDirector::reachLevel(const LevelId& level, LevelRecord& record) {
  menu_.aimFor(level);
  const engine::Clock& clock = host_.engine().clock();
  const double started = clock.unscaledTime();
  bool unlocked = false;
  while (clock.unscaledTime() - started < kMenuLimitSeconds && !host_.engine().quitRequested()) {
    // The store changes only away from the level screen, which reads it when it opens.
    if (!unlocked && host_.scenes().activeBuildIndex() != kLevelScreen) {
      // Only a real change replaces the note. On a second pass after the armory the progress is
      // normally stored already, so the first note is kept.
      if (std::string note = unlock(level); !note.empty()) {
        record.note = std::move(note);
      }
      unlocked = true;
    }
    // The menu player acts before the frame runs, so the frame can respond to its tap. Once it
    // reports the level started, no further menu frame is spent.
    if (menu_.tick()) {
      return true;
    }
    frame();
  }
  // Set here because playLevel returns straight away when the first attempt fails.
  record.gameSeconds = clock.unscaledTime() - started;
  return false;
}

LevelRecord RunDirector::playLevel(const LevelId& level) {
  frameTimes_.begin();
  player_.begin(level);
  // A reference into player_, so what the player counts and what is written here end up in one
  // record; returning it makes a copy.
  LevelRecord& record = player_.record();
  if (!reachLevel(level, record)) {
    record.stuckReason = "the level did not start from the menus (still on scene " +
                         std::to_string(host_.scenes().activeBuildIndex()) + ")";
    return record;
  }
  const engine::Clock& clock = host_.engine().clock();
  // The level's time starts after the menus. Later trips through the armory do count towards the
  // limit.
  const double started = clock.unscaledTime();
  while (!host_.engine().quitRequested()) {
    const LevelPlayer::State state = player_.tick();
    if (state == LevelPlayer::State::Won) {
      record.result = record.retries > 0 ? LevelResult::DiedAndRetried : LevelResult::Won;
      break;
    }
    if (state == LevelPlayer::State::Rearming) {
      // Nothing may stay held down while the menus are worked.
      controls_.releaseAll();
      ++record.rearms;
      if (!reachLevel(level, record)) {
        record.stuckAt = player_.position();
        record.stuckReason = "the level did not start again after the armory";
        break;
      }
      player_.resume();
      continue;
    }
    // Checked after the player's state, so a win on the tick that passes the limit still counts.
    if (clock.unscaledTime() - started > levelLimit_) {
      record.stuckAt = player_.position();
      record.stuckReason = std::string("time limit while ") + player_.activity();
      break;
    }
    frame();
  }
  // Each way out of the loop comes through here, so the next level begins with no control held.
  controls_.releaseAll();
  record.gameSeconds = clock.unscaledTime() - started;
  frameTimes_.finish(record);
  return record;
}

int RunDirector::run() {
  const auto start = std::chrono::steady_clock::now();
  report_.header();
  for (const LevelId& level : levels_) {
    // The line is written before the quit check, so an interrupted level is still reported.
    report_.line(playLevel(level));
    if (host_.engine().quitRequested()) {
      break;
    }
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  return report_.summary(wall.count()) ? 0 : 1;
}

}  // namespace app::autoplay
