/*
 * Turns the figures gathered for each level into a text table and a verdict on the run. Frame
 * times collected since begin() are boiled down by finish() into a record, which must happen
 * before line() copies and prints that record. summary() adds up the stored copies, so it comes
 * after the last line().
 */
#include "app/autoplay/level_report.h"

#include <algorithm>
#include <cstdio>

namespace app::autoplay {
namespace {

// About an hour of frames at 60 a second.
constexpr std::size_t kReservedFrames = 60 * 60 * 60;

// Text past 255 characters is cut off, so free-length strings such as the stuck reason and the
// note are streamed separately.
std::string format(const char* pattern, auto... values) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, pattern, values...);
  return buffer;
}

}  // namespace

void FrameTimes::begin() {
  samples_.clear();
  samples_.reserve(kReservedFrames);
}

void FrameTimes::finish(LevelRecord& record) {
  // Without samples the record keeps the times it had, and the indexing below stays in range.
  if (samples_.empty()) {
    return;
  }
  std::sort(samples_.begin(), samples_.end());
  // An even count takes the upper of the two middle samples: with 4, index 2, the third smallest.
  record.frameMedianMs = samples_[samples_.size() / 2];
  record.frameWorstMs = samples_.back();
}

const char* RunReport::resultName(LevelResult result) {
  switch (result) {
    case LevelResult::Won:
      return "won";
    case LevelResult::DiedAndRetried:
      return "died and retried";
    case LevelResult::Stuck:
      return "stuck";
  }
  return "stuck";
}

void RunReport::header() {
  out_ << format("%-5s %-22s %8s %5s %5s %5s %6s %9s %9s\n", "level", "result", "game s", "kills",
                 "heads", "acc%", "coins", "median ms", "worst ms");
  out_.flush();
}

void RunReport::line(const LevelRecord& record) {
  records_.push_back(record);
  std::string result = resultName(record.result);
  if (record.retries > 0) {
    result += " (" + std::to_string(record.retries) + ")";
  }
  // No newline yet: the optional remarks below continue the same row.
  out_ << format("%-5s %-22s %8.1f %5d %5d %5d %6d %9.3f %9.3f", record.level.label().c_str(),
                 result.c_str(), record.gameSeconds, record.kills, record.headShots,
                 record.accuracy, record.coins, record.frameMedianMs, record.frameWorstMs);
  if (record.result == LevelResult::Stuck) {
    out_ << format("  at (%.1f, %.1f, %.1f)", record.stuckAt.x, record.stuckAt.y, record.stuckAt.z)
         << ": " << record.stuckReason;
  }
  if (record.rearms > 0) {
    out_ << "  (back through the armory " << record.rearms
         << (record.rearms == 1 ? " time)" : " times)");
  }
  if (!record.note.empty()) {
    out_ << "  (" << record.note << ')';
  }
  out_ << '\n';
  out_.flush();
}

bool RunReport::summary(double wallSeconds) {
  int won = 0;
  int firstTry = 0;
  int retries = 0;
  int kills = 0;
  int coins = 0;
  double gameSeconds = 0;
  for (const LevelRecord& record : records_) {
    won += record.won() ? 1 : 0;
    firstTry += record.result == LevelResult::Won ? 1 : 0;
    retries += record.retries;
    kills += record.kills;
    coins += record.coins;
    gameSeconds += record.gameSeconds;
  }
  const int total = static_cast<int>(records_.size());
  // won() is false only for Stuck, so total - won is the stuck count: one Won, one DiedAndRetried
  // and one Stuck give 2 of 3 won, 1 at the first attempt, 1 stuck.
  out_ << format(
      "summary: %d of %d levels won (%d at the first attempt), %d retries, %d stuck; %d kills, "
      "%d coins; %.0f game s in %.1f wall s\n",
      won, total, firstTry, retries, total - won, kills, coins, gameSeconds, wallSeconds);
  out_.flush();
  // A run without any recorded level counts as a failure.
  return won == total && total > 0;
}

}  // namespace app::autoplay
