#include "frontend/on_enable_music.h"

#include "frontend/music_handler.h"
#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"

namespace game {

void OnEnableMusic::OnEnable() {
  MusicHandler* player = MusicHandler::THIS;
  if (player == nullptr) {
    return;
  }
  if (ChaptersMusic) {
    player->PlaySound("ChapterHopper");
  }
  if (LevelMusic) {
    player->PlaySound("LevelHopper");
  }
}

ENGINE_DESCRIBE(OnEnableMusic) {
  c.field(ENGINE_MEMBER(ChaptersMusic)).field(ENGINE_MEMBER(LevelMusic));
}

}  // namespace game
