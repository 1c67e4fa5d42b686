/*
 * Gates the shared control frame for one player: Start looks up the avatar on the same object, and
 * every read through controls gets the live frame or a neutral one.
 */
#include "platform/shooter/input_bindings.h"

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/controls.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/shooter/player_avatar.h"

namespace engine::shooter {

const ControlFrame& InputBindings::controls() {
  // Static, so the returned reference outlives the call.
  static const ControlFrame kNeutral;
  const PlayerAvatar* avatar = avatar_.get();
  // Without an avatar only inputEnabled decides.
  if (!inputEnabled || (avatar != nullptr && (avatar->paused || avatar->isDead()))) {
    return kNeutral;
  }
  return Controls::current();
}

void InputBindings::releaseLatch(ControlAction action) {
  Controls::releaseLatch(action);
}

void InputBindings::Start() {
  avatar_ = gameObject().getComponent<PlayerAvatar>();
}

ENGINE_DESCRIBE(InputBindings) {
  c.field(ENGINE_MEMBER(inputEnabled));
}

}  // namespace engine::shooter
