/*
 * Loads the weapon rows into GunsDetails when the component wakes and writes single rows back on
 * request. Reading picks a file for each gun, the user's if it exists and the shipped one if not,
 * while saving, reverting and removing touch the user's folder alone. Other code reaches the one
 * catalogue through THIS, which is set in Awake and cleared in OnDestroy. Trouble with a file is
 * logged and leaves the game running on the values it has.
 */
#include "armory/file_handling.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "armory/text_file_data_codec.h"
#include "armory/weapon_row_reader.h"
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

// Prints 0.1f as 0.1; restoring every float exactly would take nine digits.
constexpr int kSignificantDigits = 7;

// The error_code overload makes a path that cannot be examined count as no file instead of
// throwing.
bool isFile(const fs::path& file) {
  std::error_code error;
  return fs::is_regular_file(file, error);
}

// The text files of a weapon data folder that belong to no gun, sorted by name.
std::vector<std::string> strayFiles(const fs::path& folder) {
  std::vector<std::string> stray;
  std::error_code error;
  // A folder that does not exist sets `error` at once and gives an empty list, which is normal for
  // the user's folder before the first save.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    bool isGunFile = false;
    for (int gun = 0; gun < FileHandling::kGunCount; ++gun) {
      isGunFile = isGunFile || name == FileHandling::fileName(gun);
    }
    if (entry->path().extension() == ".txt" && !isGunFile) {
      stray.push_back(name);
    }
  }
  std::sort(stray.begin(), stray.end());
  return stray;
}

void reportStrayFiles(const fs::path& folder) {
  const std::vector<std::string> stray = strayFiles(folder);
  if (stray.empty()) {
    return;
  }
  constexpr std::size_t kMostNamed = 3;
  std::string names;
  for (std::size_t i = 0; i < stray.size() && i < kMostNamed; ++i) {
    names += (i > 0 ? ", " : "") + WeaponRowReader::quoted(stray[i]);
  }
  // Keeps the log line short: five stray files show as three names "and 2 more".
  if (stray.size() > kMostNamed) {
    names += " and " + std::to_string(stray.size() - kMostNamed) + " more";
  }
  engine::Log::error("Weapon data folder " + folder.string() + ": " +
                     std::to_string(FileHandling::kGunCount + stray.size()) + " files for the " +
                     std::to_string(FileHandling::kGunCount) + " rows of the catalogue; " + names +
                     " not read");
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
  // If another instance has woken since, THIS belongs to it and must survive the end of this one.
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
    // Existence alone decides: a saved file with a bad line is still the one read, with no second
    // try at the shipped file.
    loadFile(gun, isFile(saved) ? saved : paths->dataDir() / kFolder / fileName(gun));
  }
  reportStrayFiles(paths->dataDir() / kFolder);
  reportStrayFiles(paths->userDataDir() / kFolder);
}

void FileHandling::loadFile(int gunNumber, const fs::path& file) {
  if (!isFile(file)) {
    engine::Log::error("Weapon data file " + file.string() + ": not found; gun " +
                       std::to_string(gunNumber) + " keeps its configured values");
    return;
  }
  WeaponRowReader::readFile(
      file, GunsDetails.FileNumber[static_cast<std::size_t>(gunNumber)].DataSet, temp);
  // `temp` is only scratch space for the reader; the row is already in GunsDetails.
  temp.clear();
}

std::filesystem::path FileHandling::savedFile(int gunNumber) {
  const engine::Paths* paths = engine::Paths::current();
  return paths != nullptr ? paths->userDataDir() / kFolder / fileName(gunNumber) : fs::path();
}

bool FileHandling::HasSavedRow(int GunNumber) const {
  const fs::path file = savedFile(GunNumber);
  return !file.empty() && isFile(file);
}

// SaveRow writes whatever the row holds now, so the caller must put the old values back into
// GunsDetails before calling this with hadSavedRow true.
bool FileHandling::RevertRow(int GunNumber, bool hadSavedRow) {
  if (hadSavedRow) {
    return SaveRow(GunNumber);
  }
  const fs::path file = savedFile(GunNumber);
  std::error_code error;
  // remove returns false without an error when the file was already gone, which counts as
  // reverted. An empty path means there are no data folders, so there is nothing to undo.
  if (file.empty() || fs::remove(file, error) || !error) {
    return true;
  }
  engine::Log::error("cannot remove " + file.string() + ": " + error.message());
  return false;
}

std::string FileHandling::StringConverter(
    const std::array<float, TextFileData::RowData::kValueCount>& Details) {
  std::string text;
  for (std::size_t i = 0; i < Details.size(); ++i) {
    // Ample for a sign, seven digits, a point and an exponent, so the conversion cannot run out of
    // room. to_chars ignores the locale and adds no terminating zero, hence the append up to
    // result.ptr.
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
  // The result is dropped here; callers that must know whether the write worked use SaveRow.
  SaveRow(GunNumber);
}

bool FileHandling::SaveRow(int GunNumber) {
  // Checked first because the number indexes FileNumber below.
  if (GunNumber < 0 || GunNumber >= kGunCount) {
    engine::Log::error("WriteData: no gun number " + std::to_string(GunNumber) +
                       " (guns are 0 to 6); nothing written");
    return false;
  }
  const engine::Paths* paths = engine::Paths::current();
  if (paths == nullptr) {
    engine::Log::error("WriteData: no user data folder; gun " + std::to_string(GunNumber) +
                       " is not written");
    return false;
  }
  const fs::path folder = paths->userDataDir() / kFolder;
  const fs::path file = folder / fileName(GunNumber);
  engine::Log::info(file.string());
  std::error_code error;
  // An existing folder is no error, so this can run before every save.
  fs::create_directories(folder, error);
  if (error) {
    engine::Log::error("cannot write " + file.string() +
                       ": creating its folder: " + error.message());
    return false;
  }
  return engine::writeFileAtomically(
      file, StringConverter(GunsDetails.FileNumber[static_cast<std::size_t>(GunNumber)].DataSet));
}

// Registration is what makes these members reachable by name, for scene data and for scripts.
ENGINE_DESCRIBE(FileHandling) {
  c.field(ENGINE_MEMBER(ActiveWeapons))
      .field(ENGINE_MEMBER(GunsDetails))
      .operation(ENGINE_MEMBER(WriteData));
}

}  // namespace game
