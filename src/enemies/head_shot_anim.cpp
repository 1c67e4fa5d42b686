/*
 * Counts on enable and hides on request: HeadShot raises a flag, the next Update turns it into a
 * one-second timer, and ShowHeadShot switches the object off.
 */
#include "enemies/head_shot_anim.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "state/game_variables.h"

namespace game {

ENGINE_DESCRIBE(HeadShotAnim) {
  c.operation(ENGINE_MEMBER(HeadShot)).operation(ENGINE_MEMBER(ShowHeadShot));
}

void HeadShotAnim::OnEnable() {
  PlayerStats::headShots += 1;
  engine::Log::info(std::to_string(PlayerStats::headShots));
}

void HeadShotAnim::HeadShot() {
  enableHeadshot = true;
}

void HeadShotAnim::Update() {
  if (enableHeadshot) {
    enableHeadshot = false;
    Invoke("ShowHeadShot", 1.0f);
  }
}

void HeadShotAnim::ShowHeadShot() {
  // Two requests half a second apart leave a second hide pending; cancelling it keeps it from
  // hiding an icon shown again meanwhile.
  CancelInvoke();
  gameObject().setActive(false);
}

}  // namespace game
