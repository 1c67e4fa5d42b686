#pragma once

#include <array>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/text.h"

namespace game {

// The four upgrade buttons under the armory's stat bars (damage, range, clip size, max ammo) and
// the price and increment lists of every gun and track. Each track of each gun can be upgraded
// four times; entry L of a list belongs to the upgrade from level L to L + 1.
class GunsUpdateHandler : public engine::Component {
 public:
  ENGINE_CLASS(GunsUpdateHandler);
  static constexpr int kUpgradesPerTrack = 4;
  using Steps = std::array<int, kUpgradesPerTrack>;

  static inline GunsUpdateHandler* THIS = nullptr;

  // The first child of each button holds the text with the price of its next upgrade.
  engine::Handle<engine::GameObject> DemageButton;
  engine::Handle<engine::GameObject> RangeButton;
  engine::Handle<engine::GameObject> ClipSize;
  engine::Handle<engine::GameObject> MaxAmmo;

  // Coin prices, and the amounts added to the catalogue row, per gun and track.
  Steps DemagePistol{}, DemagePistolInc{}, RangePistol{}, RangePistolInc{};
  Steps ClipSizePistol{}, ClipSizePistolInc{}, MaxAmmoPistol{}, MaxAmmoPistolInc{};
  Steps DemageMP5{}, DemageMP5Inc{}, RangeMP5{}, RangeMP5Inc{};
  Steps ClipSizeMP5{}, ClipSizeMP5Inc{}, MaxAmmoMP5{}, MaxAmmoMP5Inc{};
  Steps DemageScarl{}, DemageScarlInc{}, RangeScarl{}, RangeScarlInc{};
  Steps ClipSizeScarl{}, ClipSizeScarlInc{}, MaxAmmoScarl{}, MaxAmmoScarlInc{};
  Steps DemageAK74{}, DemageAK74Inc{}, RangeAK74{}, RangeAK74Inc{};
  Steps ClipSizeAK74{}, ClipSizeAK74Inc{}, MaxAmmoAK74{}, MaxAmmoAK74Inc{};
  Steps DemageAR15{}, DemageAR15Inc{}, RangeAR15{}, RangeAR15Inc{};
  Steps ClipSizeAR15{}, ClipSizeAR15Inc{}, MaxAmmoAR15{}, MaxAmmoAR15Inc{};
  Steps DemageAK47{}, DemageAK47Inc{}, RangeAK47{}, RangeAK47Inc{};
  Steps ClipSizeAK47{}, ClipSizeAK47Inc{}, MaxAmmoAK47{}, MaxAmmoAK47Inc{};
  Steps DemageM5{}, DemageM5Inc{}, RangeM5{}, RangeM5Inc{};
  Steps ClipSizeM5{}, ClipSizeM5Inc{}, MaxAmmoM5{}, MaxAmmoM5Inc{};

  // The message panel shown after every attempt, and its text.
  engine::Handle<engine::GameObject> WarningPanel;
  engine::Handle<engine::Text> WarningText;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Sets the four buttons for the store's entry on show.
  void UpdateCheck();
  void EnableButtons();
  void DisableBtns();
  void DemageUpdateBtnPressed();
  void RangeUpdateBtnPressed();
  void ClipSizeUpdateBtnPressed();
  void MaxAmmoUpdateBtnPressed();

 private:
  enum class Track { Demage, Range, ClipSize, MaxAmmo };

  // Buys the next upgrade of the track for the gun on show, then refreshes the screen.
  void upgrade(Track track);
  void buy(Track track, int gun);
};

}  // namespace game
