/*
 * Seeds the starting settings on the first start and leaves them alone on later ones, whereas
 * Level1Check is set to 1 on every start.
 */
#include "state/once_game_on.h"

#include "platform/engine/log.h"
#include "state/game_variables.h"

namespace game {

void OnceGameOn::Start() {
  GameVariables::Level1Check = 1;
  if (GameVariables::Once != 0) {
    return;
  }
  engine::Log::info("Initilize Game");
  GameVariables::Audio = 0.5f;
  GameVariables::Music = 0.5f;
  GameVariables::Vibration = 1;
  GameVariables::ChapterNumber = 1;
  GameVariables::Granade = 1;
  GameVariables::Vission = 2;
  GameVariables::HealthKit = 1;
  GameVariables::Coins = 500;
  GameVariables::PistolPurchase = 1;
  GameVariables::MP5Purchase = 1;
  // Written last, so a start cut short before this line goes through all the values again next
  // time.
  GameVariables::Once = 1;
}

void OnceGameOn::ClearPrefs() {
  engine::Log::info("Done Deleting...");
  if (engine::SettingsStore* store = engine::SettingsStore::current()) {
    store->deleteAll();
  }
}

ENGINE_DESCRIBE(OnceGameOn) {
  c.operation(ENGINE_MEMBER(ClearPrefs));
}

}  // namespace game
