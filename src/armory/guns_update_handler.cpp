/*
 * Sells upgrades for the gun on show in the store: each track raises one value of the gun's
 * catalogue row in exchange for coins. The kTracks table holds what differs between the tracks, so
 * UpdateCheck and buy are written once and the button methods only pass a Track. The gun comes
 * from StorePurchasingScript::PurchaseNumber, which must be set before UpdateCheck or a button
 * press. A purchase touches the row's file, the coins and the level, and buy puts the row back
 * when the other two cannot be stored.
 */
#include "armory/guns_update_handler.h"

#include <cstddef>
#include <string>

#include "armory/file_handling.h"
#include "armory/guns_update_variables.h"
#include "armory/scene_refs.h"
#include "armory/store_purchasing_script.h"
#include "armory/text_file_data_codec.h"
#include "armory/weapon_selection.h"
#include "common/game_requests.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "state/game_variables.h"
#include "state/stored_value.h"

namespace game {
namespace {

using Self = GunsUpdateHandler;
using Steps = GunsUpdateHandler::Steps;
using Row = TextFileData::RowData;

// Sizes every per-gun array below. An array given fewer initialisers than this would end in null
// pointers, so a new gun needs an entry in each of them.
constexpr int kGunCount = FileHandling::kGunCount;
constexpr std::size_t kTrackCount = 4;

// What tells one track from another: its button, its lists and level per gun, and the catalogue
// value it raises.
struct TrackTable {
  // A pointer to member rather than a handle: the table is shared and constant, and this->*button
  // picks the handle of the instance at hand.
  engine::Handle<engine::GameObject> Self::*button;
  // Indexed first by gun and then by level, so prices[1] at level 2 is the MP5's price for going
  // from level 2 to 3.
  std::array<Steps Self::*, kGunCount> prices;
  std::array<Steps Self::*, kGunCount> increments;
  // Holds addresses only, so the level is read from the stored value at the moment of use and is
  // never out of date here.
  std::array<const StoredInt*, kGunCount> levels;
  // Index into the DataSet of a gun's catalogue row, naming the value that buy increases.
  std::size_t rowEntry;
};

using V = GunsUpdateVariables;

// The order of the tracks must match the Track enum, because buy casts the enum to an index into
// this table. Within a track, the three lists must keep the same gun order as kOwnership: pistol,
// MP5, ScarL, AK74, AR15, AK47, M5. A swapped pair would charge one gun's price and raise another
// gun's level.
const std::array<TrackTable, kTrackCount> kTracks{{
    {&Self::DemageButton,
     {&Self::DemagePistol, &Self::DemageMP5, &Self::DemageScarl, &Self::DemageAK74,
      &Self::DemageAR15, &Self::DemageAK47, &Self::DemageM5},
     {&Self::DemagePistolInc, &Self::DemageMP5Inc, &Self::DemageScarlInc, &Self::DemageAK74Inc,
      &Self::DemageAR15Inc, &Self::DemageAK47Inc, &Self::DemageM5Inc},
     {&V::PistolDemageUpgrade, &V::MP5DemageUpgrade, &V::ScarLDemageUpgrade, &V::AK74DemageUpgrade,
      &V::AR15DemageUpgrade, &V::AK47DemageUpgrade, &V::M5DemageUpgrade},
     Row::kDamage},
    {&Self::RangeButton,
     {&Self::RangePistol, &Self::RangeMP5, &Self::RangeScarl, &Self::RangeAK74, &Self::RangeAR15,
      &Self::RangeAK47, &Self::RangeM5},
     {&Self::RangePistolInc, &Self::RangeMP5Inc, &Self::RangeScarlInc, &Self::RangeAK74Inc,
      &Self::RangeAR15Inc, &Self::RangeAK47Inc, &Self::RangeM5Inc},
     {&V::PistolRangeUpgrade, &V::Mp5RangeUpgrade, &V::ScarLRangeUpgrade, &V::AK74RangeUpgrade,
      &V::AR15RangeUpgrade, &V::AK47RangeUpgrade, &V::M5RangeUpgrade},
     Row::kRange},
    {&Self::ClipSize,
     {&Self::ClipSizePistol, &Self::ClipSizeMP5, &Self::ClipSizeScarl, &Self::ClipSizeAK74,
      &Self::ClipSizeAR15, &Self::ClipSizeAK47, &Self::ClipSizeM5},
     {&Self::ClipSizePistolInc, &Self::ClipSizeMP5Inc, &Self::ClipSizeScarlInc,
      &Self::ClipSizeAK74Inc, &Self::ClipSizeAR15Inc, &Self::ClipSizeAK47Inc, &Self::ClipSizeM5Inc},
     {&V::PistolClipSizeUpgrade, &V::Mp5ClipSizeUpgrade, &V::ScarLClipSizeUpgrade,
      &V::AK74ClipSizeUpgrade, &V::AR15ClipSizeUpgrade, &V::AK47ClipSizeUpgrade,
      &V::M5ClipSizeUpgrade},
     Row::kClipSize},
    {&Self::MaxAmmo,
     {&Self::MaxAmmoPistol, &Self::MaxAmmoMP5, &Self::MaxAmmoScarl, &Self::MaxAmmoAK74,
      &Self::MaxAmmoAR15, &Self::MaxAmmoAK47, &Self::MaxAmmoM5},
     {&Self::MaxAmmoPistolInc, &Self::MaxAmmoMP5Inc, &Self::MaxAmmoScarlInc, &Self::MaxAmmoAK74Inc,
      &Self::MaxAmmoAR15Inc, &Self::MaxAmmoAK47Inc, &Self::MaxAmmoM5Inc},
     {&V::PistolMaxAmmoUpgrade, &V::Mp5MaxAmmoUpgrade, &V::ScarLMaxAmmoUpgrade,
      &V::AK74MaxAmmoUpgrade, &V::AR15MaxAmmoUpgrade, &V::AK47MaxAmmoUpgrade, &V::M5MaxAmmoUpgrade},
     Row::kAmmunition},
}};

// Ownership flags in the gun order of kTracks; the last one, M4Puchase, belongs to the gun whose
// lists are named M5.
const std::array<const StoredInt*, kGunCount> kOwnership{
    &GameVariables::PistolPurchase, &GameVariables::MP5Purchase, &GameVariables::ScarLPuchase,
    &GameVariables::AK74Puchase,    &GameVariables::AR15Puchase, &GameVariables::AK47Purchase,
    &GameVariables::M4Puchase};

// Shown both when the row file cannot be written and when the coins and level cannot be stored.
constexpr const char* kNotSaved =
    "'Purchase Failed'\nThe game could not save the upgrade, so no coins were taken";

// Prefixes for the log messages in buy, in the order of the Track enum.
const char* const kTrackNames[kTrackCount] = {"DemageUpdateBtnPressed", "RangeUpdateBtnPressed",
                                              "ClipSizeUpdateBtnPressed",
                                              "MaxAmmoUpdateBtnPressed"};

// The store also has entries that are not guns, such as health kits, so the entry on show has to
// pass this test before it indexes a per-gun array.
bool isGun(int number) {
  return number >= 0 && number < kGunCount;
}

// True while another upgrade is left: levels 0 to 3 index a Steps list, and level 4 means the
// track is complete.
bool isLevel(int level) {
  return level >= 0 && level < GunsUpdateHandler::kUpgradesPerTrack;
}

// Gives -1 when there is no store, which isGun rejects, so callers need no separate check.
int shownEntry() {
  const StorePurchasingScript* store = StorePurchasingScript::THIS;
  return store != nullptr ? store->PurchaseNumber : -1;
}

// Does not check the range; its caller, buy, is reached only with a number that passed isGun.
// Without a screen the name is empty and the message is still shown.
std::string gunName(int gun) {
  const WeaponSelection* screen = WeaponSelection::THIS;
  return screen != nullptr ? screen->GunsName[static_cast<std::size_t>(gun)] : std::string();
}

}  // namespace

void GunsUpdateHandler::Awake() {
  THIS = this;
}

// Reports references the scene left empty once, since the helpers that use them later skip them
// silently.
void GunsUpdateHandler::Start() {
  engine::reportUnsetReferences(*this);
}

void GunsUpdateHandler::OnDestroy() {
  // Clears the pointer only if it still refers to this instance; another one may have run Awake in
  // the meantime and must stay reachable.
  if (THIS == this) {
    THIS = nullptr;
  }
}

// Works in two passes: first it shows or hides all four buttons by ownership, then it hides those
// whose track is complete. An entry that is not a gun leaves the buttons as they were.
void GunsUpdateHandler::UpdateCheck() {
  const int gun = shownEntry();
  if (!isGun(gun)) {
    return;
  }
  const auto g = static_cast<std::size_t>(gun);
  // The flag has to be exactly 1, which is the value StorePurchasingScript::buy stores.
  if (*kOwnership[g] == 1) {
    for (const TrackTable& track : kTracks) {
      const int level = *track.levels[g];
      engine::GameObject* button = (this->*track.button).get();
      // A completed track has no next price, so its text is left alone. The child count is tested
      // before getChild(0) is called.
      if (!isLevel(level) || button == nullptr || button->transform().childCount() == 0) {
        continue;
      }
      if (auto* price = button->transform().getChild(0).gameObject().getComponent<engine::Text>()) {
        // At level 2 this shows prices[2], the same element buy will charge.
        price->setText(std::to_string((this->*track.prices[g])[static_cast<std::size_t>(level)]));
      }
    }
    EnableButtons();
  } else {
    DisableBtns();
  }
  // Has to come after EnableButtons, which would show completed tracks again. With damage at level
  // 4 and range at 1, only the damage button is hidden.
  for (const TrackTable& track : kTracks) {
    if (*track.levels[g] >= kUpgradesPerTrack) {
      armory::setActive(this->*track.button, false);
    }
  }
}

void GunsUpdateHandler::EnableButtons() {
  for (const TrackTable& track : kTracks) {
    armory::setActive(this->*track.button, true);
  }
}

void GunsUpdateHandler::DisableBtns() {
  for (const TrackTable& track : kTracks) {
    armory::setActive(this->*track.button, false);
  }
}

void GunsUpdateHandler::DemageUpdateBtnPressed() {
  upgrade(Track::Demage);
}

void GunsUpdateHandler::RangeUpdateBtnPressed() {
  upgrade(Track::Range);
}

void GunsUpdateHandler::ClipSizeUpdateBtnPressed() {
  upgrade(Track::ClipSize);
}

void GunsUpdateHandler::MaxAmmoUpdateBtnPressed() {
  upgrade(Track::MaxAmmo);
}

// Shared path of the four button methods. The stats are refreshed after the attempt whether or not
// it succeeded, so that they follow the row as buy left it.
void GunsUpdateHandler::upgrade(Track which) {
  playSound("PopUpOpen");
  const int gun = shownEntry();
  if (isGun(gun)) {
    buy(which, gun);
  }
  if (WeaponSelection* screen = WeaponSelection::THIS) {
    screen->UpdateStats(gun);
  }
}

// Requires a gun that passed isGun. It first checks that the upgrade is allowed, then the coins,
// and only then changes anything; each early return leaves coins, level and the row in memory as
// they were.
void GunsUpdateHandler::buy(Track which, int gun) {
  const auto t = static_cast<std::size_t>(which);
  const TrackTable& track = kTracks[t];
  const auto g = static_cast<std::size_t>(gun);
  const int level = *track.levels[g];
  FileHandling* catalogue = FileHandling::THIS;
  // Only reachable when a button is offered where it should not be, or without a catalogue.
  const char* refusal = catalogue == nullptr  ? "there is no weapon catalogue"
                        : *kOwnership[g] != 1 ? "the gun is not owned"
                        : !isLevel(level)     ? "the track has no further upgrade"
                                              : nullptr;
  if (refusal != nullptr) {
    engine::Log::error(std::string(kTrackNames[t]) + ": gun " + std::to_string(gun) + " level " +
                       std::to_string(level) + ": " + refusal + "; nothing bought");
    return;
  }
  const auto l = static_cast<std::size_t>(level);
  // For example, with prices 100, 200, 300, 400, level 1 and 250 coins, the price is 200; success
  // leaves 50 coins and level 2.
  const int price = (this->*track.prices[g])[l];
  const int coins = GameVariables::Coins;
  // An upgrade needs more coins than its price.
  if (price >= coins) {
    setText(WarningText, "'Purchase Failed'\nYou Do Not Sufficent Coins");
    armory::setActive(WarningPanel, true);
    return;
  }
  // The row goes to its file first: a paid step is never missing from it. Coins and level are
  // then stored together; when they cannot be, the old row goes back to the file.
  auto& row = catalogue->GunsDetails.FileNumber[g].DataSet;
  // A copy, while row is a reference into the catalogue; it must be taken before the increment to
  // be of use for undoing it.
  const auto before = row;
  // Asked before SaveRow, so that RevertRow learns whether the gun had a saved row before this
  // purchase.
  const bool hadSavedRow = catalogue->HasSavedRow(gun);
  // Increments are whole numbers but row values are floats, hence the cast.
  row[track.rowEntry] += static_cast<float>((this->*track.increments[g])[l]);
  bool saved = catalogue->SaveRow(gun);
  if (saved) {
    // Opened only once the row is in its file; a failed SaveRow therefore never touches coins or
    // level.
    StoredChanges changes;
    GameVariables::Coins.set(coins - price);
    track.levels[g]->set(level + 1);
    saved = changes.commit();
    if (!saved) {
      // The row in memory is restored before RevertRow deals with the saved one.
      row = before;
      if (!catalogue->RevertRow(gun, hadSavedRow)) {
        engine::Log::error(std::string(kTrackNames[t]) + ": gun " + std::to_string(gun) +
                           " keeps the upgraded row in its file although the upgrade was not "
                           "charged; it reads back at the next start");
      }
    }
  }
  // Both kinds of failure end here. After a failed SaveRow this is the first time the row in
  // memory is restored; after a failed commit it repeats the same assignment without effect.
  if (!saved) {
    row = before;
    setText(WarningText, kNotSaved);
    armory::setActive(WarningPanel, true);
    return;
  }
  setText(WarningText, "' " + gunName(gun) + " ' Has been Successfully Updated");
  armory::setActive(WarningPanel, true);
}

// Lists for a new gun need an entry here as well as in kTracks: this list exposes them to the
// scene, the table lets the code find them.
ENGINE_DESCRIBE(GunsUpdateHandler) {
  c.field(ENGINE_MEMBER(DemageButton))
      .field(ENGINE_MEMBER(RangeButton))
      .field(ENGINE_MEMBER(ClipSize))
      .field(ENGINE_MEMBER(MaxAmmo))
      .field(ENGINE_MEMBER(DemagePistol))
      .field(ENGINE_MEMBER(DemagePistolInc))
      .field(ENGINE_MEMBER(RangePistol))
      .field(ENGINE_MEMBER(RangePistolInc))
      .field(ENGINE_MEMBER(ClipSizePistol))
      .field(ENGINE_MEMBER(ClipSizePistolInc))
      .field(ENGINE_MEMBER(MaxAmmoPistol))
      .field(ENGINE_MEMBER(MaxAmmoPistolInc))
      .field(ENGINE_MEMBER(DemageMP5))
      .field(ENGINE_MEMBER(DemageMP5Inc))
      .field(ENGINE_MEMBER(RangeMP5))
      .field(ENGINE_MEMBER(RangeMP5Inc))
      .field(ENGINE_MEMBER(ClipSizeMP5))
      .field(ENGINE_MEMBER(ClipSizeMP5Inc))
      .field(ENGINE_MEMBER(MaxAmmoMP5))
      .field(ENGINE_MEMBER(MaxAmmoMP5Inc))
      .field(ENGINE_MEMBER(DemageScarl))
      .field(ENGINE_MEMBER(DemageScarlInc))
      .field(ENGINE_MEMBER(RangeScarl))
      .field(ENGINE_MEMBER(RangeScarlInc))
      .field(ENGINE_MEMBER(ClipSizeScarl))
      .field(ENGINE_MEMBER(ClipSizeScarlInc))
      .field(ENGINE_MEMBER(MaxAmmoScarl))
      .field(ENGINE_MEMBER(MaxAmmoScarlInc))
      .field(ENGINE_MEMBER(DemageAK74))
      .field(ENGINE_MEMBER(DemageAK74Inc))
      .field(ENGINE_MEMBER(RangeAK74))
      .field(ENGINE_MEMBER(RangeAK74Inc))
      .field(ENGINE_MEMBER(ClipSizeAK74))
      .field(ENGINE_MEMBER(ClipSizeAK74Inc))
      .field(ENGINE_MEMBER(MaxAmmoAK74))
      .field(ENGINE_MEMBER(MaxAmmoAK74Inc))
      .field(ENGINE_MEMBER(DemageAR15))
      .field(ENGINE_MEMBER(DemageAR15Inc))
      .field(ENGINE_MEMBER(RangeAR15))
      .field(ENGINE_MEMBER(RangeAR15Inc))
      .field(ENGINE_MEMBER(ClipSizeAR15))
      .field(ENGINE_MEMBER(ClipSizeAR15Inc))
      .field(ENGINE_MEMBER(MaxAmmoAR15))
      .field(ENGINE_MEMBER(MaxAmmoAR15Inc))
      .field(ENGINE_MEMBER(DemageAK47))
      .field(ENGINE_MEMBER(DemageAK47Inc))
      .field(ENGINE_MEMBER(RangeAK47))
      .field(ENGINE_MEMBER(RangeAK47Inc))
      .field(ENGINE_MEMBER(ClipSizeAK47))
      .field(ENGINE_MEMBER(ClipSizeAK47Inc))
      .field(ENGINE_MEMBER(MaxAmmoAK47))
      .field(ENGINE_MEMBER(MaxAmmoAK47Inc))
      .field(ENGINE_MEMBER(DemageM5))
      .field(ENGINE_MEMBER(DemageM5Inc))
      .field(ENGINE_MEMBER(RangeM5))
      .field(ENGINE_MEMBER(RangeM5Inc))
      .field(ENGINE_MEMBER(ClipSizeM5))
      .field(ENGINE_MEMBER(ClipSizeM5Inc))
      .field(ENGINE_MEMBER(MaxAmmoM5))
      .field(ENGINE_MEMBER(MaxAmmoM5Inc))
      .field(ENGINE_MEMBER(WarningPanel))
      .field(ENGINE_MEMBER(WarningText))
      .operation(ENGINE_MEMBER(UpdateCheck))
      .operation(ENGINE_MEMBER(EnableButtons))
      .operation(ENGINE_MEMBER(DisableBtns))
      .operation(ENGINE_MEMBER(DemageUpdateBtnPressed))
      .operation(ENGINE_MEMBER(RangeUpdateBtnPressed))
      .operation(ENGINE_MEMBER(ClipSizeUpdateBtnPressed))
      .operation(ENGINE_MEMBER(MaxAmmoUpdateBtnPressed));
}

}  // namespace game
