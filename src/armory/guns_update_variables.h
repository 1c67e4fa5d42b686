/*
 * Holds the stored upgrade levels that GunsUpdateHandler reads to pick a price and raises by one
 * with each paid upgrade. A level runs from 0 to GunsUpdateHandler::kUpgradesPerTrack, and it is
 * also the index of the next price and increment.
 */
#pragma once

#include "state/stored_value.h"

namespace game {

// How many upgrades were bought per gun and track, one stored property per key. The spellings
// ("MP5"/"Mp5", "M5" for the M4, "Demage") are the stored format.
struct GunsUpdateVariables {
  // The string is the key the level is stored under. A changed key would no longer find the level
  // saved under the old one, whereas the C++ name can be changed freely along with its uses.
  static inline const StoredInt PistolDemageUpgrade{"PistolDemageUpgrade"};
  static inline const StoredInt PistolRangeUpgrade{"PistolRangeUpgrade"};
  static inline const StoredInt PistolClipSizeUpgrade{"PistolClipSizeUpgrade"};
  static inline const StoredInt PistolMaxAmmoUpgrade{"PistolMaxAmmoUpgrade"};

  // This key is written with MP5 and the gun's other three with Mp5, so keys cannot be built from
  // one common prefix.
  static inline const StoredInt MP5DemageUpgrade{"MP5DemageUpgrade"};
  static inline const StoredInt Mp5RangeUpgrade{"Mp5RangeUpgrade"};
  static inline const StoredInt Mp5ClipSizeUpgrade{"Mp5ClipSizeUpgrade"};
  static inline const StoredInt Mp5MaxAmmoUpgrade{"Mp5MaxAmmoUpgrade"};

  static inline const StoredInt ScarLDemageUpgrade{"ScarLDemageUpgrade"};
  static inline const StoredInt ScarLRangeUpgrade{"ScarLRangeUpgrade"};
  static inline const StoredInt ScarLClipSizeUpgrade{"ScarLClipSizeUpgrade"};
  static inline const StoredInt ScarLMaxAmmoUpgrade{"ScarLMaxAmmoUpgrade"};

  static inline const StoredInt AK74DemageUpgrade{"AK74DemageUpgrade"};
  static inline const StoredInt AK74RangeUpgrade{"AK74RangeUpgrade"};
  static inline const StoredInt AK74ClipSizeUpgrade{"AK74ClipSizeUpgrade"};
  static inline const StoredInt AK74MaxAmmoUpgrade{"AK74MaxAmmoUpgrade"};

  static inline const StoredInt AR15DemageUpgrade{"AR15DemageUpgrade"};
  static inline const StoredInt AR15RangeUpgrade{"AR15RangeUpgrade"};
  static inline const StoredInt AR15ClipSizeUpgrade{"AR15ClipSizeUpgrade"};
  static inline const StoredInt AR15MaxAmmoUpgrade{"AR15MaxAmmoUpgrade"};

  static inline const StoredInt AK47DemageUpgrade{"AK47DemageUpgrade"};
  static inline const StoredInt AK47RangeUpgrade{"AK47RangeUpgrade"};
  static inline const StoredInt AK47ClipSizeUpgrade{"AK47ClipSizeUpgrade"};
  static inline const StoredInt AK47MaxAmmoUpgrade{"AK47MaxAmmoUpgrade"};

  // The handler pairs these four with the ownership flag M4Puchase.
  static inline const StoredInt M5DemageUpgrade{"M5DemageUpgrade"};
  static inline const StoredInt M5RangeUpgrade{"M5RangeUpgrade"};
  static inline const StoredInt M5ClipSizeUpgrade{"M5ClipSizeUpgrade"};
  static inline const StoredInt M5MaxAmmoUpgrade{"M5MaxAmmoUpgrade"};
};

}  // namespace game
