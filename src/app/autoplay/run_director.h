#pragma once

#include <cstdint>
#include <ostream>
#include <string>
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
// level in the store, as the progress of a player who had finished it would, and notes it.
class RunDirector {
 public:
  // `levelLimit`: game seconds a level may take, restarts included.
  RunDirector(GameHost& host, std::vector<LevelId> levels, std::uint32_t seed, std::ostream& out,
              double levelLimit = 900);

  // 0 when every level was won, 1 otherwise.
  int run();

 private:
  // One frame of the game, timed.
  void frame();
  // Raises the stored progress so that `level` shows unlocked; says what it set, if anything.
  std::string unlock(const LevelId& level);
  bool reachLevel(const LevelId& level, LevelRecord& record);
  LevelRecord playLevel(const LevelId& level);

  GameHost& host_;
  std::vector<LevelId> levels_;
  double levelLimit_;
  ScreenReader screen_;
  BotControls controls_;
  MenuPlayer menu_;
  LevelPlayer player_;
  RunReport report_;
  FrameTimes frameTimes_;
};

}  // namespace app::autoplay
