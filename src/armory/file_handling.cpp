#include "armory/file_handling.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "armory/text_file_data_codec.h"
#include "platform/engine/atomic_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr int kSignificantDigits = 7;

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kBlank = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

// A finite decimal number with nothing else on the line but white space.
bool parseValue(std::string_view line, float& out) {
  const std::string_view text = trimmed(line);
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    return false;
  }
  out = value;
  return true;
}

bool isFile(const fs::path& file) {
  std::error_code error;
  return fs::is_regular_file(file, error);
}

}  // namespace

std::string FileHandling::fileName(int gunNumber) {
  return std::to_string(gunNumber) + ".txt";
}

void FileHandling::Awake() {
  THIS = this;
  loadCatalogue();
}

// Marked here rather than in Awake: a root leaving its scene while that scene wakes its roots
// would make the scene skip the next one.
void FileHandling::Start() {
  engine::DontDestroyOnLoad(gameObject());
}

void FileHandling::OnDestroy() {
  if (THIS == this) {
    THIS = nullptr;
  }
}

void FileHandling::loadCatalogue() {
  const engine::Paths* paths = engine::Paths::current();
  if (paths == nullptr) {
    engine::Log::error("Weapon catalogue: no data folders; the configured values stand");
    return;
  }
  for (int gun = 0; gun < kGunCount; ++gun) {
    const fs::path saved = paths->userDataDir() / kFolder / fileName(gun);
    loadFile(gun, isFile(saved) ? saved : paths->dataDir() / kFolder / fileName(gun));
  }
}

void FileHandling::loadFile(int gunNumber, const fs::path& file) {
  const engine::TextReadResult read = engine::readTextFile(file);
  if (!read.ok()) {
    engine::Log::error("Weapon data file " + file.string() + ": " + read.error + "; gun " +
                       std::to_string(gunNumber) + " keeps its configured values");
    return;
  }
  temp.clear();
  for (std::size_t start = 0;;) {
    const std::size_t end = read.contents.find('\n', start);
    temp.push_back(read.contents.substr(start, end - start));
    if (end == std::string::npos) {
      break;
    }
    start = end + 1;
  }
  auto& values = GunsDetails.FileNumber[static_cast<std::size_t>(gunNumber)].DataSet;
  for (std::size_t line = 0; line < temp.size(); ++line) {
    const std::string where =
        "Weapon data file " + file.string() + ": line " + std::to_string(line + 1) + ": ";
    if (line >= values.size()) {
      engine::Log::error(where + "more lines than the " + std::to_string(values.size()) +
                         " values of a row; the rest of the file is not read");
      break;
    }
    if (!parseValue(temp[line], values[line])) {
      engine::Log::error(where + "\"" + temp[line] +
                         "\" is not a number; loading stops here and the values from this line "
                         "on keep their configured defaults");
      break;
    }
  }
  temp.clear();
}

std::string FileHandling::StringConverter(
    const std::array<float, TextFileData::RowData::kValueCount>& Details) {
  std::string text;
  for (std::size_t i = 0; i < Details.size(); ++i) {
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, Details[i],
                                      std::chars_format::general, kSignificantDigits);
    if (i > 0) {
      text += '\n';
    }
    text.append(digits, result.ptr);
  }
  engine::Log::info(text);
  return text;
}

void FileHandling::WriteData(int GunNumber) {
  if (GunNumber < 0 || GunNumber >= kGunCount) {
    engine::Log::error("WriteData: no gun number " + std::to_string(GunNumber) +
                       " (guns are 0 to 6); nothing written");
    return;
  }
  const engine::Paths* paths = engine::Paths::current();
  if (paths == nullptr) {
    engine::Log::error("WriteData: no user data folder; gun " + std::to_string(GunNumber) +
                       " is not written");
    return;
  }
  const fs::path folder = paths->userDataDir() / kFolder;
  const fs::path file = folder / fileName(GunNumber);
  engine::Log::info(file.string());
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    engine::Log::error("cannot write " + file.string() +
                       ": creating its folder: " + error.message());
    return;
  }
  engine::writeFileAtomically(
      file, StringConverter(GunsDetails.FileNumber[static_cast<std::size_t>(GunNumber)].DataSet));
}

ENGINE_DESCRIBE(FileHandling) {
  c.field(ENGINE_MEMBER(ActiveWeapons))
      .field(ENGINE_MEMBER(GunsDetails))
      .operation(ENGINE_MEMBER(WriteData));
}

}  // namespace game
