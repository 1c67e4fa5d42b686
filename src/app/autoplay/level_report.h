#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/autoplay/level_id.h"
#include "platform/engine/math/vector.h"

namespace app::autoplay {

enum class LevelResult { Won, DiedAndRetried, Stuck };

// One level as the bot played it, read from the HUD and the result screen.
struct LevelRecord {
  LevelId level;
  LevelResult result = LevelResult::Stuck;
  int retries = 0;
  // Times the player went back through the armory for health kits after a death.
  int rearms = 0;
  double gameSeconds = 0;
  int kills = 0;
  int headShots = 0;
  int accuracy = 0;
  int coins = 0;
  // Where the player stood when a stuck level was given up, and what he was doing.
  engine::Vector3 stuckAt;
  std::string stuckReason;
  // What the run changed to reach the level, such as progress a player would have had.
  std::string note;
  // Wall time of a frame, in milliseconds, over the level.
  double frameMedianMs = 0;
  double frameWorstMs = 0;

  bool won() const { return result != LevelResult::Stuck; }
};

// Collects the frame times of a level: a fixed buffer that grows only at a level's start.
class FrameTimes {
 public:
  void begin();
  void add(double milliseconds) { samples_.push_back(milliseconds); }
  // Fills the record's median and worst; sorts the samples.
  void finish(LevelRecord& record);

 private:
  std::vector<double> samples_;
};

// The table of the run: one line a level as it ends, a summary at the end.
class RunReport {
 public:
  explicit RunReport(std::ostream& out) : out_(out) {}

  void header();
  void line(const LevelRecord& record);
  // The summary; true when every level was won.
  bool summary(double wallSeconds);
  const std::vector<LevelRecord>& records() const { return records_; }

  static const char* resultName(LevelResult result);

 private:
  std::ostream& out_;
  std::vector<LevelRecord> records_;
};

}  // namespace app::autoplay
