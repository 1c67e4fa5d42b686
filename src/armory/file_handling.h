#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "armory/text_file_data.h"
#include "platform/engine/component.h"
#include "platform/engine/component_class.h"

namespace game {

// The weapon catalogue: the combat values of the seven guns, read from one file per gun when the
// game starts and kept for the whole run, and the guns carried into the next mission.
//
// The shipped files live in the data folder's WeaponData/. Rows written after upgrades go to
// WeaponData/ in the user's data folder, which is read in preference for each gun, so the shipped
// data is never changed.
class FileHandling : public engine::Component {
 public:
  ENGINE_CLASS(FileHandling);
  static constexpr int kGunCount = static_cast<int>(TextFileData::kRowCount);
  static constexpr const char* kFolder = "WeaponData";

  static inline FileHandling* THIS = nullptr;

  // Index = gun number; true for the guns carried into the next mission.
  std::array<bool, TextFileData::kRowCount> ActiveWeapons{};
  // Holds the configured rows until the files are read over them.
  TextFileData GunsDetails;
  // The lines of the file being read.
  std::vector<std::string> temp;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Replaces the gun's file in the user data folder with its row.
  void WriteData(int GunNumber);
  // WriteData telling whether it worked: false, logged, when the file could not be replaced (it
  // then holds its old content).
  bool SaveRow(int GunNumber);
  // True when the gun's row has a file of its own in the user data folder.
  bool HasSavedRow(int GunNumber) const;
  // Puts the gun's file back as it was before a SaveRow: rewritten from the row, or removed when
  // there was none. False, logged, when that failed.
  bool RevertRow(int GunNumber, bool hadSavedRow);
  // The file text of a row: six values, one a line, at most seven significant digits. Logged too.
  std::string StringConverter(const std::array<float, TextFileData::RowData::kValueCount>& Details);

  // "<gun number>.txt"
  static std::string fileName(int gunNumber);

 private:
  // The gun's file in the user data folder; empty without data folders.
  static std::filesystem::path savedFile(int gunNumber);
  void loadCatalogue();
  // Fills the gun's row from `file` up to its first bad line.
  void loadFile(int gunNumber, const std::filesystem::path& file);
};

}  // namespace game
