/*
 * Turns the text of a weapon data file into checked numbers, where line n fills entry n - 1 of the
 * row. readFile loads a bounded piece of the file and hands it to readText, which passes each line
 * through parseNumber and then through the range table used by refusal. Values are stored as they
 * are accepted, so an early stop leaves a row that is new up to the bad line and unchanged after
 * it.
 */
#include "armory/weapon_row_reader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/engine/log.h"

namespace game {
namespace {

using Row = TextFileData::RowData;

// What each entry of a row may hold. The shot interval and the clip size divide (shots per
// second, clips per reserve), so they must be above zero; nothing may be negative; the ceilings
// are far beyond any gun and keep the integer conversions and the stat bars sane.
struct Limit {
  const char* name;
  bool zeroAllowed;
  float maximum;
};
// The order must match the index constants of RowData, because refusal looks a limit up by line
// position alone.
constexpr std::array<Limit, Row::kValueCount> kLimits{{
    {"range", false, 1.0e5f},
    {"ammunition", true, 1.0e6f},
    {"damage", true, 1.0e6f},
    {"shot interval", false, 60.0f},
    {"force", true, 1.0e6f},
    {"clip size", false, 1.0e5f},
}};

std::string_view trimmed(std::string_view text) {
  // The carriage return is in the set so that files with Windows line ends parse as well.
  constexpr std::string_view kBlank = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

// A finite decimal number with nothing else on the line but white space.
bool parseNumber(std::string_view line, float& out) {
  const std::string_view text = trimmed(line);
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing text such as "12abc", which from_chars alone would accept as
  // 12. The finite check is needed because from_chars also reads "inf" and "nan".
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    return false;
  }
  out = value;
  return true;
}

// Empty when the value fits its entry, else what it should have been.
std::string refusal(std::size_t entry, float value) {
  const Limit& limit = kLimits[entry];
  // A clip size of 0 is low because 0 <= 0, whereas an ammunition of 0 passes because 0 < 0 is
  // false.
  const bool low = limit.zeroAllowed ? value < 0.0f : value <= 0.0f;
  if (!low && value <= limit.maximum) {
    return {};
  }
  char maximum[32];
  const auto end = std::to_chars(maximum, maximum + sizeof maximum, limit.maximum);
  // to_chars writes no terminating zero, so the text is built from the start and end pointers.
  return std::string("is no ") + limit.name + " (it must be " +
         (limit.zeroAllowed ? "from 0" : "above 0") + " up to " + std::string(maximum, end.ptr) +
         ")";
}

}  // namespace

std::string WeaponRowReader::quoted(std::string_view line) {
  if (line.size() <= kMostQuoted) {
    return std::string(line);
  }
  return std::string(line.substr(0, kMostQuoted)) + "...";
}

void WeaponRowReader::readFile(const std::filesystem::path& file, Values& values,
                               std::vector<std::string>& lines) {
  lines.clear();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine::Log::error("Weapon data file " + file.string() + ": cannot be read (" +
                       std::strerror(errno) + "); the row keeps its configured values");
    return;
  }
  // One byte more than the limit is requested, which tells a file of exactly 4096 bytes from a
  // longer one.
  std::string start(kMostBytesRead + 1, '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  // Reaching the end before the buffer is full sets the eof and fail bits, which is normal for a
  // short file; only the bad bit means a real read error.
  if (in.bad()) {
    engine::Log::error("Weapon data file " + file.string() +
                       ": reading failed; the row keeps its configured values");
    return;
  }
  start.resize(static_cast<std::size_t>(in.gcount()));
  const bool complete = start.size() <= kMostBytesRead;
  if (!complete) {
    start.resize(kMostBytesRead);
  }
  readText(start, file.string(), complete, values, lines);
}

void WeaponRowReader::readText(std::string_view text, const std::string& label, bool complete,
                               Values& values, std::vector<std::string>& lines) {
  lines.clear();
  std::size_t start = 0;
  // The loop has no condition of its own: it ends at the last line, at a bad line or at a line
  // beyond the sixth.
  for (std::size_t entry = 0;; ++entry) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    const std::string where =
        "Weapon data file " + label + ": line " + std::to_string(entry + 1) + ": ";
    // A newline after the sixth value already begins a seventh, empty line and so ends up here
    // too; the six values are stored by then.
    if (entry >= values.size()) {
      engine::Log::error(where + "more lines than the " + std::to_string(values.size()) +
                         " values of a row; the rest of the file is not read");
      return;
    }
    // Kept before the checks, so a refused line is also in the list.
    lines.emplace_back(line);
    // The last piece of a shortened text may be only the front of its number, such as 12 out of
    // 1250, so it is refused even if it would parse.
    const bool cut = end == std::string_view::npos && !complete;
    float value = 0;
    std::string problem;
    if (cut) {
      problem = "\"" + quoted(line) + "\" is too long to be a number";
    } else if (!parseNumber(line, value)) {
      problem = "\"" + quoted(line) + "\" is not a number";
    } else if (const std::string wrong = refusal(entry, value); !wrong.empty()) {
      problem = "\"" + quoted(trimmed(line)) + "\" " + wrong;
    }
    if (!problem.empty()) {
      engine::Log::error(where + problem +
                         "; loading stops here and the values from this line on keep their "
                         "configured defaults");
      return;
    }
    values[entry] = value;
    if (end == std::string_view::npos) {
      return;
    }
    start = end + 1;
  }
}

}  // namespace game
