#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "app/autoplay/bot_controls.h"
#include "app/autoplay/level_id.h"
#include "app/autoplay/level_player.h"
#include "app/autoplay/level_report.h"
#include "app/autoplay/menu_player.h"
#include "app/autoplay/screen_reader.h"

namespace app {
class GameHost;
}

namespace app::autoplay {

// The whole run: from the splash through the menus and the armory to each level in turn, one
// report line a level, the summary at the end. A level the bot cannot finish within the time
// limit is reported stuck; the run then leaves it through the pause panel and unlocks the next
// level in the store, as the progress of a player who had finished it would.
class RunDirector {
 public:
  // Game seconds a level may take, restarts included.
  static constexpr double kLevelLimitSeconds = 900;

  RunDirector(GameHost& host, std::vector<LevelId> levels, std::uint32_t seed, std::ostream& out);

  // 0 when every level was won, 1 otherwise.
  int run();

 private:
  // One frame of the game, timed.
  void frame();
  void unlock(const LevelId& level);
  bool reachLevel(const LevelId& level);
  LevelRecord playLevel(const LevelId& level);

  GameHost& host_;
  std::vector<LevelId> levels_;
  ScreenReader screen_;
  BotControls controls_;
  MenuPlayer menu_;
  LevelPlayer player_;
  RunReport report_;
  FrameTimes frameTimes_;
};

}  // namespace app::autoplay
