#pragma once

#include "state/stored_value.h"

namespace game {

// The game's stored progress and preferences, one property per stored key, and the few values
// that one scene hands to the next. Nothing here validates: callers keep the limits.
struct GameVariables {
  static inline const StoredInt Once{"Once"};
  static inline const StoredFloat Audio{"Audio"};
  static inline const StoredFloat Music{"Music"};
  static inline const StoredInt Vibration{"Vibration"};
  static inline const StoredInt ChapterNumber{"ChapterNumber"};
  static inline const StoredInt SceneNumberChapter1{"SceneNumberChapter1"};
  static inline const StoredInt SceneNumberChapter2{"SceneNumberChapter2"};
  static inline const StoredInt Granade{"Granade"};
  static inline const StoredInt Vission{"Vission"};
  static inline const StoredInt HealthKit{"HealthKit"};
  static inline const StoredInt Coins{"Coins"};
  static inline const StoredInt Gold{"Gold"};
  static inline const StoredInt Level1Check{"Level1Check"};
  static inline const StoredInt RateUSCheck{"RateUSCheck"};
  static inline const StoredInt GamerRunNumber{"GamerRunNumber"};
  static inline const StoredInt PistolPurchase{"PistolPurchase"};
  static inline const StoredInt MP5Purchase{"MP5Purchase"};
  static inline const StoredInt ScarLPuchase{"ScarLPuchase"};
  static inline const StoredInt AK74Puchase{"AK74Puchase"};
  static inline const StoredInt AR15Puchase{"AR15Puchase"};
  static inline const StoredInt AK47Purchase{"AK47Purchase"};
  static inline const StoredInt M4Puchase{"M4Puchase"};

  // Process-wide, never stored.
  static inline int Chapter1LevelNo = 0;
  static inline int Chapter2LevelNo = 0;
  static inline bool HomeCheck = false;
  static inline bool OnceCreateSound = false;
  static inline bool OnceCreateMusic = false;
};

// Counters of the level being played.
struct PlayerStats {
  static inline int EnemeyCount = 0;
  static inline int GunAmmoUsed = 0;
  static inline int headShots = 0;
  static inline bool playerIsDead = false;
  static inline bool showComplitionDialouge = false;
};

}  // namespace game
