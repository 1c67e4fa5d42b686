/*
 * Requests a sound by name on each enable; MusicHandler looks the name up in its own list.
 */
#include "frontend/on_enable_music.h"

#include "common/game_requests.h"
#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"

namespace game {

void OnEnableMusic::OnEnable() {
  // The flags are independent: with both set, the level cue is requested last.
  if (ChaptersMusic) {
    playSound("ChapterHopper");
  }
  if (LevelMusic) {
    playSound("LevelHopper");
  }
}

ENGINE_DESCRIBE(OnEnableMusic) {
  c.field(ENGINE_MEMBER(ChaptersMusic)).field(ENGINE_MEMBER(LevelMusic));
}

}  // namespace game
