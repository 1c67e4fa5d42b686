#include "frontend/on_enable_music.h"

#include "frontend/music_handler.h"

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

}  // namespace game
