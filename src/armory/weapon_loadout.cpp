/*
 * Copies catalogue rows into the live weapon components when a scene starts. Start applies row 0
 * unconditionally and then, if GameVariables::Level1Check is 1, the row of each further gun
 * flagged in FileHandling's ActiveWeapons, which it also marks as carried. The copying goes
 * through applyRow, which checks the catalogue, the weapon handle and the row before it writes.
 * FileHandling::THIS must be set before Start runs, or the weapons keep their scene values.
 */
#include "armory/weapon_loadout.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "armory/file_handling.h"
#include "armory/text_file_data_codec.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "state/game_variables.h"

namespace game {
namespace {

// Truncated toward zero; kept within the 32-bit range so that a wild file value cannot overflow.
std::int32_t toInt(float value) {
  // The limits are compared as double because a float cannot hold 2147483647 exactly, while a
  // double holds both limits exactly.
  constexpr auto kLow = static_cast<double>(std::numeric_limits<std::int32_t>::min());
  constexpr auto kHigh = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  const double whole = std::trunc(static_cast<double>(value));
  // Written as a negation so that NaN, which fails every comparison, ends here too; casting NaN or
  // an out-of-range value would be undefined. So 30.9 gives 30, -2.7 gives -2 and 3e9 gives
  // 2147483647.
  if (!(whole > kLow)) {
    return std::numeric_limits<std::int32_t>::min();
  }
  if (!(whole < kHigh)) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(whole);
}

}  // namespace

bool WeaponSpecs::applyRow(std::size_t gun) {
  const std::string where =
      "WeaponSpecs on " + gameObject().path() + ": gun " + std::to_string(gun) + ": ";
  if (FileHandling::THIS == nullptr) {
    engine::Log::error(where + "there is no weapon catalogue; the weapon keeps its scene values");
    return false;
  }
  // The size test must come first, since theseWeapons is filled from the scene and may be shorter
  // than the catalogue.
  if (gun >= theseWeapons.size() || !theseWeapons[gun]) {
    engine::Log::error(where + "no weapon is set in theseWeapons; nothing applied");
    return false;
  }
  const auto& rows = FileHandling::THIS->GunsDetails.FileNumber;
  if (gun >= rows.size()) {
    engine::Log::error(where + "the catalogue has no row for it; nothing applied");
    return false;
  }
  const auto& values = rows[gun].DataSet;
  engine::shooter::WeaponUnit& weapon = *theseWeapons[gun];
  weapon.range = values[TextFileData::RowData::kRange];
  weapon.ammo = toInt(values[TextFileData::RowData::kAmmunition]);
  // The reserve and its ceiling get the same number, so the weapon starts full.
  weapon.maxAmmo = weapon.ammo;
  weapon.damage = toInt(values[TextFileData::RowData::kDamage]);
  weapon.shotInterval = values[TextFileData::RowData::kShotInterval];
  weapon.force = toInt(values[TextFileData::RowData::kForce]);
  weapon.clipSize = toInt(values[TextFileData::RowData::kClipSize]);
  return true;
}

void WeaponSpecs::PistolSpecsSet() {
  applyRow(0);
}

void WeaponSpecs::Start() {
  PistolSpecsSet();
  if (GameVariables::Level1Check == 1) {
    std::size_t last = theseWeapons.size();
    if (last > TextFileData::kRowCount) {
      engine::Log::error("WeaponSpecs on " + gameObject().path() + ": theseWeapons has " +
                         std::to_string(last) + " entries but there are " +
                         std::to_string(TextFileData::kRowCount) +
                         " guns; the entries past them are left alone");
      last = TextFileData::kRowCount;
    }
    for (std::size_t gun = 1; gun < last; ++gun) {
      if (FileHandling::THIS == nullptr || !FileHandling::THIS->ActiveWeapons[gun]) {
        continue;
      }
      engine::Log::info("--" + std::to_string(gun));
      // The weapon counts as carried even if applyRow then fails; it is in that case used with its
      // scene values.
      if (theseWeapons[gun]) {
        theseWeapons[gun]->carried = true;
      }
      applyRow(gun);
    }
  }
  // Set after the loop, so the first scene of chapter 1 does not itself trigger the loop above by
  // this assignment; the next WeaponSpecs to start sees the flag.
  if (GameVariables::ChapterNumber == 1 && GameVariables::SceneNumberChapter1 == 1) {
    GameVariables::Level1Check = 1;
  }
}

ENGINE_DESCRIBE(WeaponSpecs) {
  c.field(ENGINE_MEMBER(theseWeapons)).operation(ENGINE_MEMBER(PistolSpecsSet));
}

}  // namespace game
